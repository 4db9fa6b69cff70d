/*
 * Turns the command-line words into an Options value in one left-to-right pass, and holds the help
 * text that lists the same options. Each word is matched against the known names; an option that
 * takes a value pulls the following word in, and numbers go through one strict parser before their
 * range is checked. The first problem ends the pass with a message in `error` and no Options, so a
 * caller gets no half-filled result. On success `error` is left untouched.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "platform/device/SystemLanguage.h"

namespace app {
namespace {
// True only if the whole string is one number: "12" passes, while "12x" and "" fail. `out` may
// have been written even when the result is false, so callers must test the result first.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // For an empty string strtod leaves `end` on the terminating zero, which would look like a
        // full parse; hence the separate test for empty.
        return !s.empty() && end && *end == '\0';
    } else {
        // from_chars reports overflow through `ec` and takes no minus sign for unsigned types, so
        // "-1" is refused as a seed.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
}  // namespace

// The miss default of 0.1 is written out here as well as in Options, so the two must change
// together.
const char* Usage() {
    return "usage: gearduel [options]\n"
           "  --headless         offscreen, virtual clock, silent\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds\n"
           "  --seed N           seed of the random source\n"
           "  --data-dir DIR     the persistent data folder\n"
           "  --content DIR      the authored content folder\n"
           "  --settings FILE    settings merged over content/settings.json\n"
           "  --language NAME    the device language (English, German, ChineseSimplified, ...)\n"
           "  --log FILE         also write the log to FILE\n"
           "  --offline          report no network\n"
           "  --screenshot FILE  write the last frame as a PNG at exit\n"
           "  --screenshot-every N DIR\n"
           "                     write every Nth frame as DIR/frame_000123.png\n"
           "  --size WxH         the window's or offscreen surface's size in pixels\n              "
           "       (720x1280 offscreen, 540x960 in a window)\n"
           "  --autoplay N       a bot plays N battles through the pointer, then quits\n"
           "  --autoplay-miss P  the bot's chance (0..1) of missing the duel on purpose (0.1)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own `i`, so the word taken is not read again as an option. It is
        // taken whatever it looks like: "--log --offline" logs to a file named "--offline".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Negative input is refused, so the default of -1 can only mean that no limit was
            // given.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seconds) || o.seconds < 0) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Stored only after a good parse; an explicit seed of 0 thus stays distinct from no
            // seed.
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
            if (!gd::SystemLanguageFromName(o.language)) {
                error = "--language takes a language name such as English or German, not '" +
                        o.language + "'";
                return std::nullopt;
            }
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--screenshot-every") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.screenshotEvery) || o.screenshotEvery < 1) {
                error =
                    "--screenshot-every takes a whole number of frames above 0, not '" + v + "'";
                return std::nullopt;
            }
            // The second value is fetched by hand to give a message that names the folder.
            if (i + 1 >= args.size()) {
                error = "--screenshot-every needs a folder after the number of frames";
                return std::nullopt;
            }
            o.screenshotDir = args[++i];
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // "540x960" splits at index 3 into "540" and "960". The npos test must come first, as
            // the substr calls rely on a found 'x'. A second 'x' stays in the height part and
            // fails to parse.
            const auto x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 1 || o.height < 1 ||
                o.width > 8192 || o.height > 8192) {
                error =
                    "--size takes WIDTHxHEIGHT in pixels (1 to 8192 each), such as 540x960, not '" +
                    v + "'";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.autoplay) || o.autoplay < 1) {
                error = "--autoplay takes a whole number of battles above 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--autoplay-miss") {
            if (!value(v)) return std::nullopt;
            // Written as a negated range so that "nan", which strtod accepts, is refused: each
            // comparison with it is false.
            if (!ParseNumber(v, o.autoplayMiss) || !(o.autoplayMiss >= 0 && o.autoplayMiss <= 1)) {
                error = "--autoplay-miss takes a probability from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Options are not checked against each other, and a repeated one keeps its last value.
    return o;
}

}  // namespace app
