// forms.h - the forms layer in one include: window sets, controls, the
// masked field editor and the form event loop.
#pragma once
#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_loop.h"
#include "forms/forms_set.h"

// Puts the forms layer's globals (the field editor's hooks) and those of the
// layers below (window state, console globals, input globals, timer counters)
// back to their start values, for tests. Call after the virtual PC started.
void forms_reset();
