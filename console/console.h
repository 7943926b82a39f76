// console.h - what text screen the program runs on: the console globals,
// console start-up and shut-down, video adapter detection, and the attribute
// mapping for monochrome screens.
//
// The globals are valid after con_init (or con_start / con_start_mode). Every
// layer above reads them; only con_set_video and the font and graphics-mode
// text services change con_video, con_glyph_height and con_cell_height later.
//
// None of these can fail: the virtual PC answers every video service, and the
// detections fall back to the plainest answer (colour, 25 rows, no EGA/VGA).
#pragma once
#include <cstdint>

extern uint8_t con_columns;  // screen columns
extern uint8_t con_rows;     // screen rows: 25, 43 or 50
// Text buffer cell (0, 0); cell (x, y) is at byte 2 * (y * con_columns + x):
// the character byte, then the attribute byte.
extern uint8_t* con_video;
extern uint16_t con_mode_kind;      // 7 monochrome, 2 black-and-white 80 columns, 3 colour
extern uint16_t con_desqview;       // 1 when the DESQview multitasker answered
extern uint16_t con_ega_or_better;  // flags set by vid_detect_ega_vga
extern uint16_t con_ega;
extern uint16_t con_vga;
extern uint16_t con_glyph_height;  // bytes per glyph of the graphics-mode text font (start 8)
extern uint16_t con_cell_height;   // character cell height in pixels (start 8)

// Records the screen as it is: mode kind, 80 columns, rows, buffer. Changes
// nothing on the screen and installs nothing.
void con_init();
// Full start-up: on a colour screen sets 80x25 colour text (rows_wanted <= 25)
// or loads the 8x8 font (43/50 rows); detects EGA/VGA; records the screen;
// hides the hardware cursor; turns DOS break checking off and makes Ctrl-C
// and Ctrl-Break harmless until con_stop.
void con_start(int16_t columns, int16_t rows_wanted);
// As con_start, but sets the given BIOS mode and takes columns and rows as given.
void con_start_mode(int16_t mode, int16_t columns, int16_t rows);
// Sets the mode recorded at start (clearing the screen), puts the Ctrl-C and
// Ctrl-Break handlers back and unhooks the timer tick when it is hooked.
void con_stop();
// Points the window layer at another text buffer (graphics-mode text).
void con_set_video(uint8_t* buffer);

// INT 10h AH=0Fh: con_mode_kind = 2 or 7 as the BIOS says, else 3.
void vid_detect_mode();
// Rows from the BIOS font information: 25, 43 or 50 (anything else gives 25).
int16_t vid_detect_rows();
// The text buffer: B000:0000 for mode kind 7, else B800:0000, or DESQview's
// shadow buffer when DESQview answers.
uint8_t* vid_locate_buffer();
// INT 10h AX=0003h: 80x25 colour text.
void vid_set_text_mode();
// Loads the ROM 8x8 font (43 rows on EGA, 50 on VGA) with the BIOS cursor
// emulation off meanwhile.
void vid_load_8x8_font();
// 0 none, 1 EGA, 2 VGA; sets con_ega_or_better, con_ega, con_vga.
int16_t vid_detect_ega_vga();
// On monochrome and black-and-white screens, maps attr to normal, reverse,
// bright and blink; on colour screens returns it unchanged.
uint8_t vid_mono_attr(uint8_t attr);
// Swaps foreground and background: the old background (with bit 7) becomes
// the foreground, the old foreground without intensity the background.
uint8_t vid_swap_attr(uint8_t attr);
// The Ctrl-C (INT 23h) and Ctrl-Break (INT 1Bh) handler of con_start: does nothing.
void con_break_handler();

// Puts every global of the console layer back to its program-start value:
// screen, timer and speaker, keyboard and mouse (for tests). The virtual PC
// below is reset by starting it afresh (pc_start); con_test_start does both.
// Touches no hardware: a handler still installed stays installed.
void con_reset();
