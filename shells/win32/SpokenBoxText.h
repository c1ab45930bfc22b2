#pragma once
// A message box's text as a screen reader says it, where that differs
// from the text shown ("C A M P I O N E" said as "campione"). The
// desktop's box offers no way to name its text otherwise, and Wine's oleacc
// takes no annotation (no IAccPropServices::SetHwndPropStr). So while a
// SpokenBoxText lives, each static control made in a dialog on this thread
// is watched from its creation (a WH_CBT hook), and the one that shows the
// box's text answers an MSAA client's WM_GETOBJECT with the desktop's own
// object for it, named by the spoken text.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class SpokenBoxText {
public:
    SpokenBoxText(std::wstring shown, std::wstring spoken);
    ~SpokenBoxText();
    SpokenBoxText(const SpokenBoxText&) = delete;
    SpokenBoxText& operator=(const SpokenBoxText&) = delete;

private:
    static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK textProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self);

    std::wstring shown_;
    std::shared_ptr<const std::wstring> spoken_;
    HHOOK hook_ = nullptr;
    SpokenBoxText* outer_ = nullptr;  // the one of a box this box opened over
    std::vector<HWND> watched_;
};
