// Owners of PCRE2's compiled patterns, match data and match contexts, of the
// code-unit width that the including file chose before it included pcre2.h.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#error "define PCRE2_CODE_UNIT_WIDTH before including this header"
#endif

#include "platform/c_owner.hpp"

#include <pcre2.h>

namespace sorvane::platform {

using Pcre2CodeOwner = COwner<pcre2_code, pcre2_code_free>;
using Pcre2MatchDataOwner = COwner<pcre2_match_data, pcre2_match_data_free>;
using Pcre2MatchContextOwner = COwner<pcre2_match_context, pcre2_match_context_free>;

}  // namespace sorvane::platform
