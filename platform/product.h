/* The product identifier in its two letter-case forms. */
#pragma once

/* Bundle letter case: log subsystem, bundle identifier. */
#define SORVANE_BUNDLE_IDENTIFIER "org.sorvane.Sorvane"
/* Lower case: defaults domain, application group, notification and service prefix. */
#define SORVANE_DOMAIN "org.sorvane.sorvane"
