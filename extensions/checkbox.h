/*
 * The "checkbox" parser extension: "[ ]", "[x]" or "[X]" opening a paragraph
 * directly inside a list item becomes a checkbox input. Nothing registers it;
 * a caller creates it and attaches it to a parser itself.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The node type of checkboxes, taken from the library when the extension is made. */
extern cmark_node_type CMARK_NODE_CHECKBOX;

cmark_syntax_extension *create_checkbox_extension(void);

/* 1 for a ticked box, 0 for an empty one; -1 for any node that is not a checkbox. */
int cmark_node_get_checkbox_checked(cmark_node *node);
/* Where the box starts in its paragraph (always 0); -1 for other nodes. */
int cmark_node_get_checkbox_location(cmark_node *node);
/* The box's length in bytes (always 3); -1 for other nodes. */
int cmark_node_get_checkbox_length(cmark_node *node);

#ifdef __cplusplus
}
#endif
