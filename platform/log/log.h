/*
 * The system log: handles of (subsystem, category) with the levels debug, info
 * and error. Formats use the placeholders "%{public}s", "%{private}s",
 * "%{public}d", "%{public}@" ... : a public value is shown, a private one is
 * written as "<private>" unless SORVANE_LOG_PRIVATE=1. "@" takes a C text here.
 * Unqualified "%s" and "%@" count as private, unqualified numbers as public.
 *
 * Messages go to the systemd journal (fields MESSAGE, PRIORITY,
 * SYSLOG_IDENTIFIER = subsystem, CATEGORY); SORVANE_LOG=stderr mirrors them to
 * standard error; debug messages are recorded only with SORVANE_LOG_LEVEL=debug.
 * The variables are read once, with the first message.
 */
#pragma once

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sorvane_log sorvane_log;

typedef enum sorvane_log_level {
  SORVANE_LOG_DEBUG = 0,
  SORVANE_LOG_INFO = 1,
  SORVANE_LOG_ERROR = 2
} sorvane_log_level;

/* Returns the process-wide handle for (subsystem, category), made on first use
 * and never freed: the same pair always gives the same handle. Thread-safe. */
sorvane_log *sorvane_log_create(const char *subsystem, const char *category);

const char *sorvane_log_subsystem(const sorvane_log *log);
const char *sorvane_log_category(const sorvane_log *log);

void sorvane_log_write(sorvane_log *log, sorvane_log_level level, const char *format, ...);
void sorvane_log_vwrite(sorvane_log *log, sorvane_log_level level, const char *format, va_list args);

#define sorvane_log_debug(log, ...) sorvane_log_write((log), SORVANE_LOG_DEBUG, __VA_ARGS__)
#define sorvane_log_info(log, ...) sorvane_log_write((log), SORVANE_LOG_INFO, __VA_ARGS__)
#define sorvane_log_error(log, ...) sorvane_log_write((log), SORVANE_LOG_ERROR, __VA_ARGS__)

#ifdef __cplusplus
}
#endif
