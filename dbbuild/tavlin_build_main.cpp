// tavlin_build_main.cpp: the tavlin-build program: makes, extends, reindexes
// and checks the callsign database that tavlin reads, and prints tavlin's
// result files as text.
#include <cstdio>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>

#include "dbbuild/dbbuild.h"
#include "dbbuild/dbbuild_progress.h"

namespace {

// The one "FOLD" in this text is a placeholder that --help replaces with DBB_FOLD_BLOCKS before
// printing.
const char USAGE[] =
    "Usage:\n"
    "  tavlin-build -p DIR SOURCE...            write a new database into DIR\n"
    "  tavlin-build -p DIR --append SOURCE...   add callsigns to the database in DIR\n"
    "  tavlin-build -p DIR --reindex            rewrite DIR's index from its table\n"
    "  tavlin-build -p DIR --check              check DIR's table and index\n"
    "  tavlin-build --show FILE                 print a tavlin result file as text\n"
    "\n"
    "SOURCE is one of:\n"
    "  --csv FILE    CSV with a header row naming the columns: CALL (required),\n"
    "                LASTNAME SUFFIX FIRSTNAME INITIAL EXPDATE BIRDATE ADDR1 ADDR2\n"
    "                CITY STATE ZIP LCLASS OLDCALL, and DELETED (empty or *)\n"
    "  --fcc DIR     the US amateur licence data: HD.dat, EN.dat and AM.dat in DIR\n"
    "                (active licences only, newest grant per callsign)\n"
    "Options:\n"
    "  --all-status  with --fcc: keep licences of every status, not only active\n"
    "                (an active licence wins, then the newest grant)\n"
    "  --no-fold     with --append: keep adding to the extension chain (see below)\n"
    "  -h, --help    show this text\n"
    "\n"
    "DIR receives callsign.dat (a dBASE III table) and tavlin_c.idx (its index).\n"
    "Dates are stored as MM/YY; input dates may be MM/DD/YYYY, YYYY-MM-DD or MM/YY.\n"
    "Text is stored in code page 437 (the PC character set); a character it lacks\n"
    "becomes ? and is counted in the summary. Bad input rows are reported as\n"
    "FILE:LINE and skipped. An existing database is replaced only once the new one\n"
    "is completely written. Lookups go on meanwhile: they wait only while the\n"
    "new files are renamed into place (lock file DIR/tavlin.lck). Only one\n"
    "tavlin-build at a time may change a database; a second one fails at once\n"
    "(DIR/tavlin-build.lck).\n"
    "Every lookup reads the whole extension chain, so once an append would leave\n"
    "more than FOLD appended index blocks, it rewrites the index with every\n"
    "callsign in the sorted blocks, as --reindex does.\n"
    "When standard error is a terminal, a progress line shows records read and\n"
    "written, the rate and the time left while the work runs.\n"
    "Exit status: 0 done, 1 failed (nothing changed), 2 usage error.\n";

// Exit status 2 is the usage error the help text promises. The message goes to standard error
// together with a pointer to --help.
int usage_error(const std::string& msg)
{
    std::fprintf(stderr, "tavlin-build: %s\nTry 'tavlin-build --help'.\n", msg.c_str());
    return 2;
}

// The whole file is read into memory. dbb_show refuses any length but LKP_RESULT_SIZE, and a read
// failure or a wrong size both exit with 1.
int show(const std::string& path)
{
    std::string data, err;
    if (dbb_read_file(path, data, err) != 0) {
        std::fprintf(stderr, "tavlin-build: %s\n", err.c_str());
        return 1;
    }
    std::string out;
    if (dbb_show(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out) != 0) {
        std::fprintf(stderr, "tavlin-build: %s: %zu bytes; a tavlin result file holds exactly %zu\n", path.c_str(),
                     data.size(), LKP_RESULT_SIZE);
        return 1;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

// When fcc is set, path is a directory holding HD.dat, EN.dat and AM.dat; otherwise it is one CSV
// file.
struct Source {
    bool fcc;
    std::string path;
};

// The bytes the sources hold, for the time left; a file that cannot be
// looked at counts 0 (reading it reports the problem).
uint64_t input_bytes(const std::vector<Source>& sources)
{
    uint64_t total = 0;
    // Only regular files are counted, so a directory given to --csv adds nothing. An FCC source
    // adds its three files.
    auto add = [&](const std::string& path) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            total += static_cast<uint64_t>(st.st_size);
    };
    for (const Source& s : sources) {
        if (!s.fcc)
            add(s.path);
        else
            for (const char* name : {"HD.dat", "EN.dat", "AM.dat"}) add(dbb_join(s.path, name));
    }
    return total;
}

}  // namespace

// Parses the arguments, refuses bad combinations with status 2, then runs exactly one of show,
// check, reindex, build or append. A failure gives 1 and success gives 0.
int main(int argc, char** argv)
{
    std::string dir, show_file;
    std::vector<Source> sources;
    bool append = false, reindex = false, check = false, all_status = false, want_show = false, no_fold = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it. When no argument follows it returns false,
        // so "--csv" given last is a usage error.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        if (a == "-h" || a == "--help") {
            std::string text = USAGE;
            // find gives the first match, and USAGE holds "FOLD" once; "--no-fold" is lower case
            // and does not match.
            text.replace(text.find("FOLD"), 4, std::to_string(DBB_FOLD_BLOCKS));
            std::fputs(text.c_str(), stdout);
            return 0;
        } else if (a == "-p") {
            if (!value(dir))
                return usage_error("-p needs a directory");
        } else if (a.size() > 2 && a.compare(0, 2, "-p") == 0) {
            dir = a.substr(2);
        } else if (a == "--csv" || a == "--fcc") {
            // Sources keep the order given on the command line and are read in that order.
            Source s{a == "--fcc", ""};
            if (!value(s.path))
                return usage_error(a + " needs a file or directory");
            sources.push_back(s);
        } else if (a == "--append") {
            append = true;
        } else if (a == "--reindex") {
            reindex = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--no-fold") {
            no_fold = true;
        } else if (a == "--all-status") {
            all_status = true;
        } else if (a == "--show") {
            want_show = true;
            if (!value(show_file))
                return usage_error("--show needs a result file");
        } else {
            return usage_error("unknown argument '" + a + "'");
        }
    }
    // The flags add up as 0 or 1, so more than one mode is an error. When none is set the run is a
    // build.
    int modes = want_show + append + reindex + check;
    if (modes > 1)
        return usage_error("--show, --append, --reindex and --check go one at a time");
    if (want_show) {
        // --show may not be combined with -p or any source. The checks below are not reached for
        // it.
        if (!dir.empty() || !sources.empty())
            return usage_error("--show takes only a file");
        return show(show_file);
    }
    if (dir.empty())
        return usage_error("no database directory (-p DIR)");
    if (no_fold && !append)
        return usage_error("--no-fold goes with --append");
    // The ternary names --reindex whenever it is set, which covers the case where both flags are
    // set.
    if ((reindex || check) && !sources.empty())
        return usage_error(std::string(reindex ? "--reindex" : "--check") + " reads no input files");
    if (!reindex && !check && sources.empty())
        return usage_error("no input (--csv FILE or --fcc DIR)");

    // A missing directory is said before any input is read (and its bad rows
    // reported to no purpose).
    std::string dir_err;
    // Checked before the builder lock and before any input is read.
    if (!dbb_is_dir(dir, dir_err)) {
        std::fprintf(stderr, "tavlin-build: %s; nothing changed\n", dir_err.c_str());
        return 1;
    }

    dbb_diag d;
    d.echo = stderr;
    // On a terminal a progress line shows while records are read, written
    // or checked; it is erased before the summary. Elsewhere (a pipe, a log
    // file) only the messages and the summary show.
    dbb_progress progress;
    // File descriptor 2 is standard error. Without a terminal, d.progress is not pointed at the
    // local progress object.
    if (dbb_progress_on_terminal(&progress, 2))
        d.progress = &progress;
    // Everything but --check changes the database: one builder at a time.
    // The lock is held until the program ends.
    int builder_lock = -1;
    // --check takes no builder lock, so it can run while a builder changes the database.
    if (!check) {
        std::string lock_err;
        builder_lock = dbb_builder_lock(dir, lock_err);
        if (builder_lock < 0) {
            std::fprintf(stderr, "tavlin-build: %s; nothing changed\n", lock_err.c_str());
            return 1;
        }
    }
    if (check) {
        std::string summary;
        int rc = dbb_check(dir, d, summary);
        // The progress line is erased before the result is printed, so the two never share a line.
        dbb_progress_clear(d.progress);
        if (rc == DBB_OK)
            std::printf("%s: %s\n", dir.c_str(), summary.c_str());
        else
            std::fprintf(stderr, "tavlin-build: %s: %s\n", dir.c_str(), dbb_strerror(rc));
        return rc == DBB_OK ? 0 : 1;
    }
    if (reindex) {
        int rc = dbb_reindex(dir, d);
        dbb_progress_clear(d.progress);
        if (rc != DBB_OK) {
            std::fprintf(stderr, "tavlin-build: %s; nothing changed\n", dbb_strerror(rc));
            return 1;
        }
        std::printf("%s: index rewritten\n", dir.c_str());
        return 0;
    }

    // The total byte count lets the progress line estimate the rate and the time left.
    dbb_progress_begin_reading(d.progress, input_bytes(sources));
    dbb_input in;
    for (const Source& s : sources) {
        // The first source that fails ends the run before anything is written, and the records
        // read from earlier sources are dropped.
        int rc = s.fcc ? dbb_read_fcc(s.path, all_status, in, d) : dbb_read_csv(s.path, in, d);
        if (rc != DBB_OK) {
            dbb_progress_clear(d.progress);
            std::fprintf(stderr, "tavlin-build: %s; nothing changed\n", dbb_strerror(rc));
            return 1;
        }
    }
    dbb_append_result res;
    // dbb_build is not given res, so the count of records read stands for it. dbb_append
    // overwrites written with its own count, which leaves out refused callsigns.
    res.written = in.records.size();
    int rc = append ? dbb_append(dir, in, d, &res, !no_fold) : dbb_build(dir, in, d);
    dbb_progress_clear(d.progress);
    if (rc != DBB_OK) {
        std::fprintf(stderr, "tavlin-build: %s; nothing changed\n", dbb_strerror(rc));
        return 1;
    }
    // The summary goes to standard output, and each counter is mentioned only when it is nonzero.
    std::printf("%s: %s %zu records", dir.c_str(), append ? "appended" : "wrote", res.written);
    if (d.bad_rows)
        std::printf(", %zu bad rows skipped", d.bad_rows);
    if (in.skipped_inactive)
        std::printf(", %zu inactive licences left out", in.skipped_inactive);
    if (in.replaced_chars)
        std::printf(", %zu character%s outside code page 437 stored as ?", in.replaced_chars,
                    in.replaced_chars == 1 ? "" : "s");
    if (in.cut_addresses)
        std::printf(", %zu address%s cut to fit (see above)", in.cut_addresses, in.cut_addresses == 1 ? "" : "es");
    // When the append folded the chain, no chain length is reported; a build reports neither.
    if (res.folded)
        std::printf("; index chain folded into the sorted blocks (it would have passed %zu blocks)", DBB_FOLD_BLOCKS);
    else if (append)
        std::printf("; extension chain: %zu appended index block%s (folded when past %zu)", res.chain_blocks,
                    res.chain_blocks == 1 ? "" : "s", DBB_FOLD_BLOCKS);
    std::printf("\n");
    return 0;
}
