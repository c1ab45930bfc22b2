#include "shells/win32/NamePrompt.h"

#include "shells/win32/Resources.h"
#include "shells/win32/Text.h"

namespace {

struct Prompt {
    std::wstring prompt, title, typed;
};

INT_PTR CALLBACK promptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            prompt = reinterpret_cast<Prompt*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SetWindowTextW(dialog, prompt->title.c_str());
            SetDlgItemTextW(dialog, QUINTAVO_NAME_LABEL, prompt->prompt.c_str());
            SetForegroundWindow(dialog);
            SetFocus(GetDlgItem(dialog, QUINTAVO_NAME_FIELD));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                prompt->typed = windowText(GetDlgItem(dialog, QUINTAVO_NAME_FIELD));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

std::string askName(HWND owner, const std::string& prompt, const std::string& title) {
    Prompt box{wide(prompt), wide(title), {}};
    const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUINTAVO_NAME_PROMPT), owner,
                                           promptProc, reinterpret_cast<LPARAM>(&box));
    return answer == IDOK ? utf8(box.typed) : std::string();
}
