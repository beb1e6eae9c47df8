/*
 * The "mention" parser extension: "@login" at the start of a block's text or
 * after a blank becomes a link to that user's profile on the code-hosting site.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The node type of mentions, taken from the library when the extension is made. */
extern cmark_node_type CMARK_NODE_MENTION;

cmark_syntax_extension *create_mention_extension(void);

/* The login of a mention node, NUL-terminated and owned by the node; NULL for
 * any other node. */
const char *cmark_node_get_mention_login(cmark_node *node);

#ifdef __cplusplus
}
#endif
