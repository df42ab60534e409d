// Screen readers name a control after the static text just before it in the
// child order, and know nothing of a hint beside it. In a dialog whose labels
// stand elsewhere, each input answers the platform's accessibility request
// itself, with the texts of its own label and hint.
#pragma once

#include "win/NamedAccessible.h"
#include "win/Wnd.h"

#include <memory>
#include <vector>

namespace win
{

// Answers the request for a control's client object (WM_GETOBJECT) with the
// object the control or the platform would give, renamed by texts. Any other
// request, and a failure on the way, gets the control's own answer.
class CAccessibleText : public CWnd
{
public:
    explicit CAccessibleText(const AccessibleTexts& texts) : m_texts(texts) {}

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    LRESULT Renamed(LRESULT own, WPARAM wp) noexcept;

    AccessibleTexts m_texts;
};

// A dialog's inputs, each read out by its label and described by its hint.
class CAccessibleLabels
{
public:
    // From now until the control or this object goes, control is called by
    // label's text and described by hint's (null: the standard answer). A
    // combo box's edit field, which has the focus while the user types, is
    // called the same. False when the control is subclassed already.
    bool Add(HWND control, HWND label, HWND hint);

private:
    bool Answer(HWND control, const AccessibleTexts& texts);

    std::vector<std::unique_ptr<CAccessibleText>> m_controls;
};

} // namespace win
