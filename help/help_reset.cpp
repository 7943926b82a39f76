// help_reset.cpp - the help layer's one reset, and the test start-up built
// on it.
#include "forms/forms.h"
#include "help/help_doc.h"
#include "help/help_markup.h"
#include "help/help_reader.h"
#include "help/help_search.h"
#include "help/help_testing.h"
#include "help/help_viewer.h"
#include "pc/pc_testing.h"

void hlp_reset()
{
    forms_reset();
    hlp_reader_reset();
    repaint_pending = 0;
    hlp_search_reset();
    hlp_viewer_reset();
}

int hlp_test_start(int rows)
{
    const int result = pc_test_start(rows);
    hlp_reset();
    return result;
}
