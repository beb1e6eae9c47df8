/*
 * Parses JSON from a raw string literal, whose quotes need no escapes.
 */
#include "json.hpp"

using json = nlohmann::json;

json j = json::parse(R"({"happy": true})");
