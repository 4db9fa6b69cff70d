// gearduel-balance: fights many seeded battles per level with the game's own battle code on the
// virtual clock, wearing the best gear a player has at each level, and writes the win rate and
// battle length per level (balance.csv, balance.svg) with a summary on standard output.
//     gearduel-balance [--battles N] [--seed S] [--out DIR] [--content DIR] [--duel-hit P]
//                      [--no-advert-gear]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/assets/ContentPaths.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Host.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceSimulator.h"
#include "tools/balance/BalanceTables.h"

namespace {

// Returns the exit code for a bad command line, so that callers can write `return Usage(...)`. An
// empty problem prints the usage text alone, as --help does, which ignores the returned 2 and
// exits with 0.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "gearduel-balance: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: gearduel-balance [--battles N] [--seed S] [--out DIR] [--content DIR]\n"
                 "                        [--duel-hit P] [--no-advert-gear]\n"
                 "  --battles N       battles per level (default 200)\n"
                 "  --seed S          the run's seed (default 1)\n"
                 "  --out DIR         where balance.csv and balance.svg go (default .)\n"
                 "  --content DIR     the content folder (default: this tree's content/)\n"
                 "  --duel-hit P      chance in [0, 1] that a duel tap hits (default 0.75)\n"
                 "  --no-advert-gear  leave out the pieces that owe rewarded adverts\n");
    return 2;
}

// The battles log every state change; only warnings and errors matter here, each said once
// with how often it came.
class ProblemSink : public gd::ILogSink {
  public:
    void Write(const gd::LogLine& line) override {
        if (line.level == gd::LogLevel::Info) return;
        std::lock_guard lock(mutex_);
        // A new text starts at 0, so only its first arrival is printed and later ones just raise
        // the count. A warning that comes three times is printed once here and once more by
        // Summarise, as "(3 times)".
        if (counts_[line.text]++ == 0)
            std::fprintf(stderr, "gearduel-balance: %s\n", line.text.c_str());
    }
    void Summarise() {
        std::lock_guard lock(mutex_);
        for (auto& [text, n] : counts_)
            if (n > 1) std::fprintf(stderr, "gearduel-balance: (%d times) %s\n", n, text.c_str());
    }

  private:
    std::mutex mutex_;
    std::map<std::string, int> counts_;
};

// stoll stops at the first character it cannot use, so the whole text has to be consumed: "12x"
// uses 2 of 3 characters and is refused. It throws when there is no number or the number does not
// fit, and both cases end as an empty result.
std::optional<long long> Integer(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Works like Integer, but stod also accepts "nan" and "inf", so callers have to check the range
// themselves.
std::optional<double> Real(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as plain \n on every platform, so the same results give the same
    // bytes.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Exits with 2 for a bad command line and 1 when the tables cannot be loaded or the output cannot
// be written. Missed targets are only printed and leave the exit code at 0, so a script has to
// read the output to notice them.
int main(int argc, char** argv) {
    balance::SimOptions options;
    std::filesystem::path outDir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // option. Empty when the option is the last argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--battles") {
            auto v = value();
            auto n = v ? Integer(*v) : std::nullopt;
            // The upper limit also makes the cast to int below lossless.
            if (!n || *n < 1 || *n > 1000000)
                return Usage("--battles needs a count from 1 to 1000000");
            options.battles = static_cast<int>(*n);
        } else if (arg == "--seed") {
            auto v = value();
            auto n = v ? Integer(*v) : std::nullopt;
            if (!n || *n < 0) return Usage("--seed needs a whole number of 0 or more");
            options.seed = static_cast<std::uint64_t>(*n);
        } else if (arg == "--duel-hit") {
            auto v = value();
            auto p = v ? Real(*v) : std::nullopt;
            // Written as a negated range test because comparisons with NaN are false: "nan" is
            // refused here, while `*p < 0 || *p > 1` would let it through.
            if (!p || !(*p >= 0 && *p <= 1)) return Usage("--duel-hit needs a chance from 0 to 1");
            options.duelHit = *p;
        } else if (arg == "--out") {
            auto v = value();
            if (!v || v->empty()) return Usage("--out needs a folder");
            outDir = *v;
        } else if (arg == "--content") {
            auto v = value();
            if (!v || v->empty()) return Usage("--content needs a folder");
            if (!std::filesystem::is_directory(*v)) return Usage(*v + ": not a folder");
            // Takes effect for the table loading after the loop, so --content may stand anywhere
            // among the options.
            gd::ContentPaths::authoredRoot(*v);
        } else if (arg == "--no-advert-gear") {
            options.advertGear = false;
        } else if (arg == "--help" || arg == "-h") {
            Usage("");
            return 0;
        } else {
            return Usage("unknown option " + arg);
        }
    }

    // Added before the tables are loaded, so that warnings from parsing are collected too. This
    // pointer is kept for the summary at the end.
    auto problems = std::make_shared<ProblemSink>();
    gd::Debug::AddSink(problems);

    balance::BalanceTables tables;
    std::string error;
    if (!tables.Load(error)) {
        std::fprintf(stderr, "gearduel-balance: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    // Prepared before the battles, so that an unusable folder shows up at once and not after a
    // long run. The error code is not looked at: the check below decides, and it also accepts a
    // folder that already exists.
    std::filesystem::create_directories(outDir, ec);
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "gearduel-balance: %s: cannot create the folder\n",
                     outDir.string().c_str());
        return 1;
    }

    // The simulator keeps references to the host and the tables, so both have to be declared
    // before it and outlive it. The options are copied.
    gd::Host host(true);
    balance::BalanceSimulator simulator(tables, options, host);
    const auto levels = simulator.Run();

    const std::filesystem::path csv = outDir / "balance.csv", svg = outDir / "balance.svg";
    // The chart is not attempted when the CSV cannot be written.
    if (!WriteFile(csv, balance::Csv(levels)) || !WriteFile(svg, balance::Svg(levels))) {
        std::fprintf(stderr, "gearduel-balance: cannot write into %s\n", outDir.string().c_str());
        return 1;
    }

    // The seed and settings are printed with the results so that the run can be repeated from its
    // output.
    std::printf("%d battles per level, seed %llu, duel hit %.2f, %s advert gear\n", options.battles,
                static_cast<unsigned long long>(options.seed), options.duelHit,
                options.advertGear ? "with" : "without");
    std::printf(
        "level   won  mean s   min s   max s  duels  player hp/dex/atk/def  monster "
        "hp/dex/atk/def\n");
    for (const auto& l : levels)
        std::printf(
            "%5d %5.1f%% %7.1f %7.1f %7.1f %6.2f  %5.0f/%3.0f/%3.0f/%3.0f  "
            "%11.0f/%3.0f/%3.0f/%3.0f\n",
            l.ordinal(), l.winRate() * 100, l.meanSeconds, l.minSeconds, l.maxSeconds,
            l.battles ? static_cast<double>(l.duels) / l.battles : 0.0, l.player.Hp, l.player.Dex,
            l.player.Atk, l.player.Def, l.monster.Hp, l.monster.Dex, l.monster.Atk, l.monster.Def);
    // Uses the default targets, as the Svg call above does, so the listed misses match the bands
    // in the chart.
    const auto misses = balance::Misses(levels);
    if (misses.empty())
        std::printf("targets: all met\n");
    else
        for (const auto& m : misses) std::printf("target missed: %s\n", m.c_str());
    const double wall = simulator.wallSeconds();
    // Battles per second comes from the time spent inside Fight, so loading the tables and writing
    // the files do not lower it.
    std::printf("%lld battles in %.2f s: %.0f battles/s (start animation %.2f s)\n",
                simulator.battlesFought(), wall,
                wall > 0 ? static_cast<double>(simulator.battlesFought()) / wall : 0.0,
                simulator.startSeconds());
    std::printf("wrote %s and %s\n", csv.string().c_str(), svg.string().c_str());
    // Comes after the last battle so that the counts are complete; texts seen only once are not
    // repeated.
    problems->Summarise();
    gd::Debug::RemoveSink(problems);
    return 0;
}
