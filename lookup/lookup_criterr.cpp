// lookup_criterr.cpp: the critical-error handler: record, clamp the extended
// error to DOS's documented ranges, name a failing character device, answer
// "ignore". Prints nothing and touches only its own data.
#include "lookup/lookup_criterr.h"

#include <cstring>

namespace lookup {

HFlags _hflags = {0, 0, nullptr};
DOSERROR error = {0, 0, 0, 0};
char device_name[8] = {};
int16_t critical_error = 0;

namespace {
constexpr size_t kDevNameOffset = 10;
}

int crit_error_handler(uint16_t deverr, uint16_t errcode, const uint8_t* devhdr)
{
    _hflags.deverr = deverr;
    _hflags.errcode = static_cast<uint16_t>(errcode & 0xFF);
    _hflags.devhdr = devhdr;

    dos_exterr(&error);
    // Values outside the documented ranges would mislead whoever reads the
    // record later; they become "unknown".
    if (error.exterror < 0 || error.exterror > 90)
        error.exterror = 1;
    if (error.eclass < 1 || error.eclass > 13)
        error.eclass = 13;
    if (error.locus < 1 || error.locus > 5)
        error.locus = 1;
    if (error.action < 1 || error.action > 7)
        error.action = 1;

    if (deverr & 0x8000)
        get_devname();
    return critical_error;
}

void get_devname()
{
    if (_hflags.devhdr == nullptr)
        return;
    std::memcpy(device_name, _hflags.devhdr + kDevNameOffset, sizeof device_name);
}

void criterr_reset()
{
    _hflags = {0, 0, nullptr};
    error = {0, 0, 0, 0};
    std::memset(device_name, 0, sizeof device_name);
    critical_error = 0;
}

}  // namespace lookup
