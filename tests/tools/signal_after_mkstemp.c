/* Preloaded into a tool by a test: SIGTERM arrives the moment mkstemp has
 * made a file, the worst moment for an interrupt, every time. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdlib.h>

int mkstemp(char* pattern) {
  const int fd = mkostemp(pattern, 0);
  if (fd >= 0) raise(SIGTERM);
  return fd;
}

int mkstemp64(char* pattern) { return mkstemp(pattern); }
