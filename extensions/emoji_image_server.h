/*
 * The one host that serves the emoji pictures, as the start of every picture
 * address. A build can point it elsewhere with -DSORVANE_EMOJI_IMAGE_SERVER=...
 */
#pragma once

#ifndef SORVANE_EMOJI_IMAGE_SERVER
#define SORVANE_EMOJI_IMAGE_SERVER "https://github.githubassets.com"
#endif
