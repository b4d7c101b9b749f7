// The helpers for starting the program and watching its windows and boxes
// live in tests/support/; this header gathers them for the tests that still
// include it.
#pragma once
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/windows.h"
