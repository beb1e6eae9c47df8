// Code blocks coloured ahead of the HTML render: the blocks of a parsed
// document, together with those pooled from documents still to be rendered,
// go to libtintara in one call, which colours them in few engine runs.
#pragma once

#include "extensions/syntax_highlight_settings.hpp"

#include <cmark-gfm.h>

#include <string>
#include <vector>

namespace sorvane::extensions {

// The language a block is coloured for (its info string, or the guess of the
// settings' mode); a guess is made once per code text.
std::string block_language(const char *info, const char *code, const syntax_highlight_settings &settings);

// Colours ahead the given code blocks of the document and every pooled block,
// which leaves the pool empty. libtintara must be prepared for the document.
void colour_ahead(const std::vector<cmark_node *> &blocks, const syntax_highlight_settings &settings);

// Whether blocks of later documents wait in the pool.
bool code_blocks_pooled();

// Keeps a block of a document that a later render will show, so that it is
// coloured with the next document's blocks.
void pool_code_block(const char *info, const char *code);

}  // namespace sorvane::extensions
