// Text laid into a box by FitText, with the headless metric (a character half its size wide):
// broken at spaces, made smaller only when the lines it may take cannot hold it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_metrics.h"

namespace {

TEST(FitText, BreaksAtSpacesAndShrinksOnlyWhenTheLinesCannotHoldIt) {
    const struct {
        const char* name;
        std::string text;
        float width;
        int maxLines, size, smallest;
        std::string lines;
        int fontSize;
    } cases[] = {
        {"fits as it is", "Week 1", 200, 1, 30, 16, "Week 1", 30},
        {"two lines at full size", "First Light, Paper Rockets, City of Echoes", 300, 2, 26, 16,
         "First Light, Paper\nRockets, City of Echoes", 26},
        {"one line: smaller", "First Light, Paper Rockets", 300, 1, 26, 16, "First Light, Paper Rockets", 23},
        {"cannot fit: the smallest size, broken", "First Light, Paper Rockets, City of Echoes", 300, 1, 26, 16,
         "First Light, Paper Rockets, City of\nEchoes", 16},
        {"a word wider than the line shrinks", "Supercalifragilistic", 100, 1, 20, 8, "Supercalifragilistic", 10},
        {"spaces run together", "a  b", 100, 1, 20, 8, "a b", 20},
        {"empty", "", 100, 1, 20, 8, "", 20},
    };
    for (const auto& c : cases) {
        const eng::FittedText fit = eng::FitText(c.text, c.width, c.maxLines, c.size, c.smallest, false);
        EXPECT_EQ(fit.lines, c.lines) << c.name;
        EXPECT_EQ(fit.fontSize, c.fontSize) << c.name;
    }
}

}  // namespace
