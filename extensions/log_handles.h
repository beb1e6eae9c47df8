/*
 * The log handles of the native extension code, each made on first use under
 * the product's log subsystem and never released.
 */
#pragma once

#include "platform/log/log.h"

#ifdef __cplusplus
extern "C" {
#endif

sorvane_log *getLogForImageExt(void); /* "Inline Image Extension" */
sorvane_log *getLogCategory(void);    /* "Rendering" */
sorvane_log *getLogForHeadsExt(void); /* "Heads Extension" */
sorvane_log *getLogForEmojiExt(void); /* "Emoji Extension" */

#ifdef __cplusplus
}
#endif
