// Moved to the framework, which the skin engine builds on.
#pragma once
#include "framework/gdi_handles.h"
