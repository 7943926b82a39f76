// help_check_commands.cpp - the checker's reading of the markup commands of
// one line: it walks the line as the markup processor does and says where a
// command is not what the author meant.
#include <cstring>
#include <string>

#include "help/help_check.h"
#include "help/help_markup.h"
#include "help/help_markup_text.h"

namespace {

struct LineWalk {
    const std::string& file;
    int line;
    std::vector<HlpFinding>* out;

    void error(const std::string& message) const { out->push_back({file, line, true, message}); }
    void note(const std::string& message) const { out->push_back({file, line, false, message}); }
};

// One argument from p up to delim; where the walk goes on and whether the
// delimiter was there (else the argument ran to the end of the line).
struct Piece {
    std::string text;
    const char* next;
    bool delimited;
};

Piece piece(const char* p, char delim)
{
    const char* found = std::strchr(p, delim);
    if (!found)
        return {p, p + std::strlen(p), false};
    return {std::string(p, found), found + 1, true};
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// After the closing parenthesis comes the semicolon that ends the command.
const char* expect_semicolon(const LineWalk& walk, const std::string& name, const char* p)
{
    if (*p == ';')
        return p + 1;
    walk.error(name + " command has no \";\" after its \")\"");
    return p;
}

// The last argument of a command, up to ")".
const char* closing(const LineWalk& walk, const std::string& name, const char* p, std::string* text = nullptr)
{
    const Piece last = piece(p, ')');
    if (text)
        *text = last.text;
    if (!last.delimited) {
        walk.error(name + " command has no closing \")\"");
        return last.next;
    }
    return expect_semicolon(walk, name, last.next);
}

// A colour name of the COLOR family; an empty one takes the base colour on
// purpose, a misspelt one does the same unnoticed.
void colour_name(const LineWalk& walk, const std::string& name)
{
    const std::string upper_name = upper(name);
    if (!upper_name.empty() && hlp_colour_index(upper_name.c_str()) < 0)
        walk.error("unknown colour " + quoted(name) + ": the base colour stands in");
}

// Two arguments (a,b), or () where the empty list is allowed; colour names
// checked when names is set.
const char* two_arguments(const LineWalk& walk, const std::string& name, const char* args, bool empty_allowed,
                          bool names = false)
{
    if (empty_allowed && *args == ')')
        return expect_semicolon(walk, name, args + 1);
    const Piece first = piece(args, ',');
    if (!first.delimited) {
        walk.error(name + " command has no \",\" between its two arguments");
        return first.next;
    }
    std::string second;
    const char* next = closing(walk, name, first.next, &second);
    if (names && piece(first.next, ')').delimited) {
        colour_name(walk, first.text);
        colour_name(walk, second);
    }
    return next;
}

const char* keyword(const LineWalk& walk, const char* args)
{
    const Piece text = piece(args, ',');
    if (!text.delimited) {
        walk.error("KEYWORD command has no \",\" after its text");
        return text.next;
    }
    const char* p = text.next;
    if (*p == '[' || *p == '{') {
        const char close = *p == '[' ? ']' : '}';
        const Piece inner = piece(p + 1, close);
        if (!inner.delimited) {
            walk.error("KEYWORD command has no \"" + std::string(1, close) + "\" after its \"" + std::string(1, *p) +
                       "\"");
            return inner.next;
        }
        if (*p == '{')
            walk.note("keyword " + quoted(text.text) + " runs the command " + quoted(inner.text));
        p = inner.next;
    }
    return closing(walk, "KEYWORD", p);
}

// Checks the command whose back-quote is at p; returns where the walk goes on.
const char* command(const LineWalk& walk, const char* p)
{
    const Piece name_piece = piece(p + 1, '(');
    const std::string name = upper(name_piece.text);
    if (!name_piece.delimited) {
        walk.error("command " + quoted(name) + " has no \"(\": the rest of the line is hidden");
        return name_piece.next;
    }
    const char* args = name_piece.next;
    if (name.compare(0, 5, "COLOR") == 0)
        return two_arguments(walk, name, args, true, true);
    if (name == "CO" || name == "CK")
        return two_arguments(walk, name, args, true);
    if (name == "SOUND" || name == "FONT")
        return two_arguments(walk, name, args, false);
    if (name == "KEYWORD")
        return keyword(walk, args);
    if (name == "DOS") {
        std::string line;
        const char* next = closing(walk, name, args, &line);
        walk.note("runs the command " + quoted(line));
        return next;
    }
    if (name == "DELAY" || name == "BLINK" || name == "TAB")
        return closing(walk, name, args);
    walk.error("unknown command " + quoted(name) + ": its arguments show as text");
    return args;
}

}  // namespace

void hlp_check_commands(const std::string& file, int line, const char* text, std::vector<HlpFinding>* out)
{
    const LineWalk walk{file, line, out};
    const char* p = text;
    while ((p = std::strchr(p, HLP_COMMAND_MARK)) != nullptr) p = command(walk, p);
}
