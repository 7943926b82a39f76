// lookup_fixture.h: a small writer of callsign databases for the tests:
// dBASE records, index blocks and headers laid out byte for byte from
// lookup_format.h, and where the programs under test are. Scratch
// directories and the program runner are testing/'s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_format.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace fx {

using Bytes = std::vector<uint8_t>;

// One licensee; texts longer than their field are cut, shorter ones padded.
struct Record {
    std::string call, last, suffix, first, initial, exp, bir, addr1, addr2, city, state, zip, lclass, oldc;
    char mark = ' ';  // deletion mark: ' ' or '*'
};

// The 131 record bytes: deletion mark and the blank-padded fields.
Bytes record_bytes(const Record& r);
// A dBASE III table with a 32-byte header (l_hdr, l_rec as given; 0 means
// the usual 33 + 32 * 14 + 1 header and 131), field descriptors, the records
// and the end marker.
Bytes data_file(const std::vector<Record>& recs, uint16_t l_hdr = 0, uint16_t l_rec = 0);

struct Entry {
    std::string call;  // blank padded to 7
    uint32_t rec;      // record number from 1
};
// An entry block: count, n + 1 offsets, the entries in the given order right
// after the table, then the 16-byte link slot holding link.
Bytes block(const std::vector<Entry>& entries, uint32_t link = 0);
// The header block: last_blk = chain (byte offset of the chain's first block).
Bytes header(uint32_t chain);
// Blocks laid end to end.
Bytes concat(const std::vector<Bytes>& blocks);
// Writes bytes to dir/name.
void write_file(const std::string& path, const Bytes& bytes);
Bytes read_file(const std::string& path);

// Writes callsign.dat and tavlin_c.idx into dir.
void write_db(const ScratchDir& dir, const Bytes& index, const Bytes& data);

// Runs program with args in directory cwd, stdin from the bytes given.
ProgramRun run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
               const Bytes& input = {});
// build/bin/tavlin and the fault-injecting twin.
std::string tavlin_path();
std::string faulty_path();

// The expected 143-byte result for r, made independently of the reader:
// field bytes, NUL, padding blanks up to the width (zeros in Addr).
Bytes expected_result(const Record& r);

}  // namespace fx
