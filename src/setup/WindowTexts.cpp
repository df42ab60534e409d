/*
 * Picks the window's rows out of the setup file's table and derives the value lists from them, so
 * that all share one order.
 */
#include "setup/WindowTexts.h"

#include "setup/SetupFile.h"

const std::vector<WindowText>& WindowTexts()
{
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<WindowText> texts = []
    {
        std::vector<WindowText> rows;
        for (const SetupFileElement& e : SetupFileElements())
        {
            if (e.kind == SetupValueKind::WindowText)
                rows.push_back({e.element, e.place, e.control, e.builtIn, e.what});
        }
        return rows;
    }();
    return texts;
}

WindowTextValues EmptyWindowTexts()
{
    return WindowTextValues(WindowTexts().size());
}

WindowTextValues BuiltInWindowTexts()
{
    WindowTextValues values;
    // Each row needs a non-null builtIn, since a std::string is made from it.
    for (const WindowText& text : WindowTexts())
        values.push_back(text.builtIn);
    return values;
}
