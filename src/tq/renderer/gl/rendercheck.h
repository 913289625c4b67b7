#pragma once
// A failed check that also leaves the function: the FATAL line throws only the
// first time, so code that must not go on returns by itself afterwards.

#include "tq/common/log.h"

#define TQ_CHECK_OR_RETURN(condition, message, ...)                                      \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      TQ_LOG(FATAL) << "Check failed: (" #condition "): " << message;                   \
      return __VA_ARGS__;                                                               \
    }                                                                                   \
  } while (0)
