/*
 * Turns the per-level results of a balance run into text: a CSV table, an SVG chart with two
 * panels, and a list of missed targets. The functions only read the results they are given and
 * return strings, so writing files and printing are left to the caller. Levels are placed by their
 * ordinal, and the code takes them in vector order, which matters for the chart's axis and for
 * comparing neighbours. Chart and list both work from a Targets value, so the same Targets should
 * go to both if the bands are to agree with the misses.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance {

namespace {

// The buffer holds 63 characters and snprintf cuts off anything longer, which leaves ample room
// for the values formatted here.
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Parts are joined by spaces, as in "head:12 leg:7", so the list holds no comma and fits one CSV
// field without quotes. A part without a piece is left out, and a map key other than these four
// would not show.
std::string Pieces(const Loadout& gear) {
    // Fixed part order, so that the column reads the same in every run.
    std::string out;
    for (const char* part : {"head", "body", "arm", "leg"}) {
        auto it = gear.pieces.find(part);
        if (it == gear.pieces.end()) continue;
        if (!out.empty()) out += ' ';
        out += std::string(part) + ":" + std::to_string(it->second);
    }
    return out;
}

}  // namespace

// The header and the row below must keep the same column order, as nothing else ties them
// together. Level 20007 gives 7 in the first column and 20007 in the second.
std::string Csv(const std::vector<LevelResult>& levels) {
    std::string out =
        "level,level_id,battles,wins,win_rate,timeouts,mean_seconds,min_seconds,max_seconds,"
        "mean_win_seconds,duels_per_battle,duel_hit_rate,player_hp,player_dex,player_atk,"
        "player_def,monster_hp,monster_dex,monster_atk,monster_def,gear\n";
    for (const LevelResult& l : levels) {
        // A level without battles, or without duels for the hit rate, shows 0 instead of dividing
        // by zero. With 150 duels in 200 battles this column reads 0.750.
        const double duels = l.battles ? static_cast<double>(l.duels) / l.battles : 0;
        const double hitRate = l.duels ? static_cast<double>(l.duelHits) / l.duels : 0;
        out += std::to_string(l.ordinal()) + "," + std::to_string(l.levelNumber) + "," +
               std::to_string(l.battles) + "," + std::to_string(l.wins) + "," +
               Fixed(l.winRate(), 4) + "," + std::to_string(l.timeouts) + "," +
               Fixed(l.meanSeconds, 2) + "," + Fixed(l.minSeconds, 2) + "," +
               Fixed(l.maxSeconds, 2) + "," + Fixed(l.meanWinSeconds, 2) + "," + Fixed(duels, 3) +
               "," + Fixed(hitRate, 3) + "," + Fixed(l.player.Hp, 0) + "," +
               Fixed(l.player.Dex, 0) + "," + Fixed(l.player.Atk, 0) + "," +
               Fixed(l.player.Def, 0) + "," + Fixed(l.monster.Hp, 0) + "," +
               Fixed(l.monster.Dex, 0) + "," + Fixed(l.monster.Atk, 0) + "," +
               Fixed(l.monster.Def, 0) + "," + Pieces(l.gear) + "\n";
    }
    return out;
}

std::string Svg(const std::vector<LevelResult>& levels, const Targets& t) {
    // Two panels over the same level axis: win rate (0-100 %) above, mean battle length below.
    const double W = 800, left = 60, right = 20, panelH = 220, top = 40, gap = 60;
    const double plotW = W - left - right;
    // Two panels of 220, the gap of 60, the top margin of 40 and 50 below for the axis labels make
    // a height of 590.
    const double H = top + 2 * panelH + gap + 50;
    const int n = static_cast<int>(levels.size());
    const int firstLevel = n ? levels.front().ordinal() : 1;
    const int lastLevel = n ? levels.back().ordinal() : 1;
    // At least 1, so that a single level or an empty list does not divide by zero in X. For levels
    // 1 to 30 the span is 29: level 1 lands at x = 60 and level 30 at 60 + 720 = 780.
    const double span = std::max(1, lastLevel - firstLevel);
    auto X = [&](double level) { return left + (level - firstLevel) / span * plotW; };
    double longest = t.longest;
    for (const LevelResult& l : levels) longest = std::max(longest, l.meanSeconds);
    // Rounds up to a multiple of ten with at least 5 seconds of headroom. A longest value of 60
    // gives ceil(6.5) * 10 = 70, and 66 gives ceil(7.1) * 10 = 80. The target's upper limit takes
    // part above, so its band fits the panel even when the battles are short.
    const double secondsTop = std::ceil(longest / 10 + 0.5) * 10;
    // SVG's y grows downwards, hence the 1 - rate: a rate of 1 lies at y = 40 and a rate of 0 at y
    // = 260.
    auto Y1 = [&](double rate) { return top + (1 - rate) * panelH; };
    const double top2 = top + panelH + gap;
    auto Y2 = [&](double s) { return top2 + (1 - s / secondsTop) * panelH; };

    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(W, 0) +
                    "\" height=\"" + Fixed(H, 0) + "\" viewBox=\"0 0 " + Fixed(W, 0) + " " +
                    Fixed(H, 0) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The two y values may come in either order, because a higher rate or a longer time has the
    // smaller y and SVG allows no negative height.
    auto Rect = [&](double x0, double y0, double x1, double y1, const char* fill) {
        s += "<rect x=\"" + Fixed(x0, 1) + "\" y=\"" + Fixed(std::min(y0, y1), 1) + "\" width=\"" +
             Fixed(x1 - x0, 1) + "\" height=\"" + Fixed(std::abs(y1 - y0), 1) + "\" fill=\"" +
             fill + "\"/>\n";
    };
    // The text goes into the markup unescaped, so callers must not pass characters such as & or <.
    auto Text = [&](double x, double y, const std::string& text, const char* anchor = "middle") {
        s += "<text x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(y, 1) + "\" text-anchor=\"" + anchor +
             "\">" + text + "</text>\n";
    };
    auto Line = [&](double x0, double y0, double x1, double y1, const char* stroke) {
        s += "<line x1=\"" + Fixed(x0, 1) + "\" y1=\"" + Fixed(y0, 1) + "\" x2=\"" + Fixed(x1, 1) +
             "\" y2=\"" + Fixed(y1, 1) + "\" stroke=\"" + stroke + "\"/>\n";
    };
    // `y` maps a LevelResult to a pixel height, which lets one routine draw both panels. The dots
    // repeat the points of the line, so a lone level is still visible.
    auto Polyline = [&](auto y, const char* stroke) {
        std::string points;
        for (const LevelResult& l : levels)
            points += Fixed(X(l.ordinal()), 1) + "," + Fixed(y(l), 1) + " ";
        s += "<polyline fill=\"none\" stroke=\"" + std::string(stroke) +
             "\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
        for (const LevelResult& l : levels)
            s += "<circle cx=\"" + Fixed(X(l.ordinal()), 1) + "\" cy=\"" + Fixed(y(l), 1) +
                 "\" r=\"2.5\" fill=\"" + stroke + "\"/>\n";
    };

    // Target bands.
    Rect(X(firstLevel), Y1(1), X(std::min(t.easyLast, lastLevel)), Y1(t.easyWinRate), "#dff0d8");
    // When the table ends before hardFirst there is no level to cover, and the left edge would lie
    // beyond the right one.
    if (t.hardFirst <= lastLevel)
        Rect(X(t.hardFirst), Y1(t.hardHigh), X(lastLevel), Y1(t.hardLow), "#fcf8e3");
    Rect(X(firstLevel), Y2(t.longest), X(lastLevel), Y2(t.shortest), "#e8f0fb");

    for (int pct = 0; pct <= 100; pct += 25) {
        Line(left, Y1(pct / 100.0), W - right, Y1(pct / 100.0), "#dddddd");
        Text(left - 6, Y1(pct / 100.0) + 4, std::to_string(pct) + " %", "end");
    }
    // Above 100 seconds the grid lines are spread out to keep their labels apart: a top of 110
    // gets lines at 0, 20 and so on up to 100.
    const double secondsStep = secondsTop > 100 ? 20 : 10;
    for (double sec = 0; sec <= secondsTop + 1e-9; sec += secondsStep) {
        Line(left, Y2(sec), W - right, Y2(sec), "#dddddd");
        Text(left - 6, Y2(sec) + 4, Fixed(sec, 0) + " s", "end");
    }
    for (int level = firstLevel; level <= lastLevel; ++level) {
        // Labels the first level and each multiple of five, so levels 1 to 30 show 1, 5, 10, 15,
        // 20, 25 and 30.
        if (level != firstLevel && level % 5 != 0) continue;
        Text(X(level), top + panelH + 16, std::to_string(level));
        Text(X(level), top2 + panelH + 16, std::to_string(level));
    }
    Text(W / 2, 22,
         "Win rate per level (bands: levels 1-" + std::to_string(t.easyLast) + " at least " +
             Fixed(t.easyWinRate * 100, 0) + " %, levels " + std::to_string(t.hardFirst) + "+ " +
             Fixed(t.hardLow * 100, 0) + "-" + Fixed(t.hardHigh * 100, 0) + " %)");
    Text(W / 2, top2 - 14,
         "Mean battle length, game seconds (band: " + Fixed(t.shortest, 0) + "-" +
             Fixed(t.longest, 0) + " s)");
    Text(W / 2, H - 12, "level");
    // SVG paints in document order, so the curves come after the bands and grid lines to lie on
    // top of them.
    Polyline([&](const LevelResult& l) { return Y1(l.winRate()); }, "#2a6fb0");
    Polyline([&](const LevelResult& l) { return Y2(l.meanSeconds); }, "#c0392b");
    s += "</svg>\n";
    return s;
}

// The checks are independent, so one level can add several lines. Both ends of a range count as
// met: a hard level won at exactly hardLow or hardHigh is not listed.
std::vector<std::string> Misses(const std::vector<LevelResult>& levels, const Targets& t) {
    std::vector<std::string> out;
    auto Pct = [](double rate) { return Fixed(rate * 100, 1) + " %"; };
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelResult& l = levels[i];
        const std::string name = "level " + std::to_string(l.ordinal());
        if (l.ordinal() <= t.easyLast && l.winRate() < t.easyWinRate)
            out.push_back(name + ": won " + Pct(l.winRate()) + ", below " + Pct(t.easyWinRate));
        if (l.ordinal() >= t.hardFirst && (l.winRate() < t.hardLow || l.winRate() > t.hardHigh))
            out.push_back(name + ": won " + Pct(l.winRate()) + ", outside " + Pct(t.hardLow) +
                          " to " + Pct(t.hardHigh));
        // Compares with the previous entry of the vector, so the first level has nothing to
        // compare with. The small tolerance matters for a step right at the limit: 0.9 - 0.7 comes
        // out slightly above 0.2 in floating point and would otherwise be listed.
        if (i > 0 && std::abs(l.winRate() - levels[i - 1].winRate()) > t.neighbourStep + 1e-12)
            out.push_back(name + ": won " + Pct(l.winRate()) + " against " +
                          Pct(levels[i - 1].winRate()) + " at level " +
                          std::to_string(levels[i - 1].ordinal()));
        if (l.meanSeconds < t.shortest || l.meanSeconds > t.longest)
            out.push_back(name + ": battles last " + Fixed(l.meanSeconds, 1) + " s on average, " +
                          "outside " + Fixed(t.shortest, 0) + " to " + Fixed(t.longest, 0) + " s");
        if (l.timeouts)
            out.push_back(name + ": " + std::to_string(l.timeouts) + " battles did not end");
    }
    return out;
}

}  // namespace balance
