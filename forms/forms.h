// forms.h - the forms layer in one include: window sets, controls, the
// masked field editor and the form event loop.
#pragma once
#include "forms/forms_controls.h"
#include "forms/forms_field.h"
#include "forms/forms_loop.h"
#include "forms/forms_set.h"

// Puts the forms layer's globals (the field editor's hooks) and those of the
// layers below (wn_reset: window and console layers) back to their start
// values and initialises the console, for tests. Call after the virtual PC
// started.
void forms_reset();
