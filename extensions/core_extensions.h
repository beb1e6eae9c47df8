/*
 * The creating functions of cmark-gfm's own GitHub-flavoured extensions. The
 * extensions library exports them but installs no header that declares them.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#ifdef __cplusplus
extern "C" {
#endif

cmark_syntax_extension *create_table_extension(void);
cmark_syntax_extension *create_strikethrough_extension(void);
cmark_syntax_extension *create_autolink_extension(void);
cmark_syntax_extension *create_tagfilter_extension(void);
cmark_syntax_extension *create_tasklist_extension(void);

#ifdef __cplusplus
}
#endif
