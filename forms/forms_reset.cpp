// forms_reset.cpp - one reset of the forms layer and everything below it.
#include "console/console.h"
#include "forms/forms.h"
#include "window/window.h"

void forms_reset()
{
    wn_reset();  // the window layer and, through it, the console's
    fld_reset();
    con_init();
}
