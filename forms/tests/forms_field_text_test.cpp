// forms_field_text_test.cpp - the field editor's text routines: merging,
// character classes, clean-up on exit, capitalisation and the moves that
// keep literal positions in place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/forms_field.h"

namespace {

// Runs fld_merge into a buffer of FLD_MAX_LENGTH + 1 and returns the text. When fill is given, it
// receives fld_merge's result: the position just after the last one the value reached, literal
// positions included.
std::string merged(const char* value, const char* templ, const char* pic, int* fill = nullptr)
{
    char out[FLD_MAX_LENGTH + 1];
    int f = fld_merge(value, templ, pic, out);
    if (fill)
        *fill = f;
    return out;
}
// The same for fld_merge_right, which places the value against the field's right end.
std::string merged_right(const char* value, const char* templ, const char* pic)
{
    char out[FLD_MAX_LENGTH + 1];
    fld_merge_right(value, templ, pic, out);
    return out;
}

TEST(FieldText, Merge)
{
    struct Case {
        const char *value, *templ, *pic, *want;
        int fill;
    };
    // A position whose picture character is ' ' takes the template's literal, and every other
    // position takes the value's next character. A literal already in the value at such a place is
    // consumed, not shifted.
    const Case cases[] = {
        {"010203", "__/__/__", "## ## ##", "01/02/03", 8},
        {"01/02/03", "__/__/__", "## ## ##", "01/02/03", 8},  // literals in the value are taken
        {"01", "__/__/__", "## ## ##", "01/__/__", 2},
        {"ab", "____", "****", "ab__", 2},
        {"", "____", "****", "____", 0},
        {"abcdef", "____", "****", "abcd", 4},  // a longer value is cut
        {"ab", "__", "****", "ab", 2},          // a short template ends the output
    };
    for (const Case& c : cases) {
        int fill;
        EXPECT_EQ(merged(c.value, c.templ, c.pic, &fill), c.want) << c.value << " in " << c.templ;
        EXPECT_EQ(fill, c.fill) << c.value << " in " << c.templ;
    }
    // "12" fills the last two of five positions, and "0102" steps over the literal. Of "1234567",
    // only the last five characters fit.
    EXPECT_EQ(merged_right("12", "_____", "#####"), "___12");
    EXPECT_EQ(merged_right("0102", "__/__", "## ##"), "01/02");
    EXPECT_EQ(merged_right("1234567", "_____", "#####"), "34567") << "the right end stays";
}

// Each picture character is tried on characters it must take and characters it must refuse. The
// bytes above 7Fh show which classes take them.
TEST(FieldText, PictureClasses)
{
    struct Case {
        char pic;
        const char* accepted;
        const char* refused;
    };
    const Case cases[] = {
        {'#', "0123456789", "a+. \xE9"},
        {'9', "09+-.Ee", "aF \xB0"},
        {'*', "a0 \x01\xFF", ""},
        {'A', "aZ09 \t", "-_.\xE9"},
        {'a', "aZ \t", "09_"},
        {'X', "09afAF", "gG "},
        {'u', "AZ", "az0"},
        {'l', "az", "AZ0"},
        {'?', "", "a0 "},
        {' ', "", "a0 "},
    };
    // fld_accepts takes the character by pointer because it may change it.
    for (const Case& c : cases) {
        for (const char* p = c.accepted; *p; p++) {
            char ch = *p;
            EXPECT_NE(fld_accepts(&ch, c.pic), 0) << "'" << c.pic << "' takes " << int(static_cast<unsigned char>(*p));
        }
        for (const char* p = c.refused; *p; p++) {
            char ch = *p;
            EXPECT_EQ(fld_accepts(&ch, c.pic), 0)
                << "'" << c.pic << "' refuses " << int(static_cast<unsigned char>(*p));
        }
    }
    // 'U' and 'L' also convert the accepted character in place.
    char ch = 'a';
    EXPECT_NE(fld_accepts(&ch, 'U'), 0);
    EXPECT_EQ(ch, 'A');
    ch = 'Q';
    EXPECT_NE(fld_accepts(&ch, 'L'), 0);
    EXPECT_EQ(ch, 'q');
    ch = '\xE9';
    EXPECT_NE(fld_accepts(&ch, 'U'), 0);
    EXPECT_EQ(ch, '\xE9') << "only ASCII letters change case";
}

// A routine applied to a buffer, compared with the result.
struct Edit {
    const char* name;
    void (*apply)(char*, const char*, const char*, int16_t);
    const char *buffer, *templ, *pic;
    int16_t d;
    const char* want;
};

TEST(FieldText, LiteralPreservingMoves)
{
    // Insert keeps the old character in the slot at d: in "abcd" at 1, b and c move one right and
    // d drops off, giving "abbc". A literal is stepped over: in "12/34" the 2 moves across the '/'
    // to position 3. push_left moves positions 1 to d one left, and d keeps its own character.
    // delete_right moves the positions before d one right and gives position 0 the template.
    const Edit cases[] = {
        {"insert slot", fld_insert_slot, "abcd", "____", "****", 1, "abbc"},
        {"insert slot over a literal", fld_insert_slot, "12/34", "__/__", "## ##", 1, "12/23"},
        {"delete", fld_delete_at, "abc_", "____", "****", 1, "ac__"},
        {"delete over a literal", fld_delete_at, "12/34", "__/__", "## ##", 0, "23/4_"},
        {"push left", fld_push_left, "_1234", "_____", "#####", 4, "12344"},
        {"push left over a literal", fld_push_left, "12/34", "__/__", "## ##", 4, "23/44"},
        {"delete right", fld_delete_right, "__123", "_____", "#####", 4, "___12"},
        {"delete right over a literal", fld_delete_right, "12/34", "__/__", "## ##", 4, "_1/23"},
    };
    for (const Edit& c : cases) {
        char buf[FLD_MAX_LENGTH + 1];
        std::strcpy(buf, c.buffer);
        c.apply(buf, c.templ, c.pic, c.d);
        EXPECT_STREQ(buf, c.want) << c.name;
    }
    char buf[FLD_MAX_LENGTH + 1] = "12/34";
    // fld_compact drops the picture's literal positions and returns 1. fld_expand puts the
    // template's literals back and pads with the template fill.
    EXPECT_EQ(fld_compact(buf, "## ##"), 1);
    EXPECT_STREQ(buf, "1234");
    std::strcpy(buf, "123");
    fld_expand(buf, "__/__", "## ##");
    EXPECT_STREQ(buf, "12/3_");
}

TEST(FieldText, CleanUpAndCapitals)
{
    struct Case {
        void (*apply)(char*, const char*);
        const char *buffer, *templ, *want;
    };
    // The trims remove template fill only at their own end, never from inside. fld_strip_template
    // removes it everywhere. fld_capitalize raises a letter after a space or a template character
    // and lowers the others.
    const Case cases[] = {
        {fld_trim_trailing, "ab__", "____", "ab"},
        {fld_trim_trailing, "a_b_", "____", "a_b"},
        {fld_trim_trailing, "____", "____", ""},
        {fld_trim_leading, "__12", "____", "12"},
        {fld_trim_leading, "1_2_", "____", "1_2_"},
        {fld_strip_template, "01/02/03", "__/__/__", "010203"},
        {fld_strip_template, "a_b_", "____", "ab"},
        {fld_capitalize, "hELLO wORLD", "           ", "Hello World"},
        {fld_capitalize, "ab_cd__", "_______", "Ab_Cd__"},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::strcpy(buf, c.buffer);
        c.apply(buf, c.templ);
        EXPECT_STREQ(buf, c.want) << c.buffer << " / " << c.templ;
    }
    // The used length runs up to the last character that differs from the template.
    EXPECT_EQ(fld_used_length("ab__", "____"), 2);
    EXPECT_EQ(fld_used_length("abcdefghijkl________", "____________________"), 12);
}

}  // namespace
