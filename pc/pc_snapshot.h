// pc_snapshot.h - the caller's screen handed over at start-up.
//
// The snapshot has the layout of Linux /dev/vcsa: byte 0 rows, byte 1 columns,
// byte 2 cursor column, byte 3 cursor row, then rows x columns cells of
// (character, attribute). Its cells become the colour text memory (B800h) and
// its cursor the marker bytes 0000:0200 (column), 0201 (row), 0202 = 1.
#pragma once
#include <cstddef>
#include <cstdint>

// Lays a snapshot held in memory into the virtual PC when it describes a
// screen of exactly rows x columns with the cursor on it. Returns 1 when laid
// in; 0 when it is short, damaged or of another size (nothing is changed then:
// the marker stays invalid). Never reads past data + size.
int pc_snapshot_apply(const uint8_t* data, size_t size, int rows, int columns);

// The same from a file (a regular file or /dev/vcsa). A missing or unreadable
// file counts as no snapshot: 0, nothing changed.
int pc_snapshot_load(const char* path, int rows, int columns);
