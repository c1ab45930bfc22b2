#include "shells/win32/MenuAccessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>

#include "shells/win32/CountedAccessible.h"

namespace {

constexpr UINT GetMenuOfList = 0x01E1;  // MN_GETHMENU: the menu a list's window shows
constexpr UINT_PTR ListSubclass = 7;

bool isChild(const VARIANT& child, long count) { return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= count; }
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT answer(const std::wstring& text, BSTR* into) {
    if (!into) return E_POINTER;
    *into = nullptr;
    if (text.empty()) return S_FALSE;
    *into = SysAllocString(text.c_str());
    return *into ? S_OK : E_OUTOFMEMORY;
}

std::wstring captionOf(HMENU menu, int place) {
    wchar_t caption[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(place), caption, 256, MF_BYPOSITION);
    return caption;
}

// A menu, the bar or one of its lists, whose entries are its children
// (1 to the count of its entries); an entry's list is an object of its own.
class MenuObject : public CountedAccessible {
public:
    // `window`: the bar's window, or the list's own while it shows (or none).
    MenuObject(HMENU menu, HWND window, bool bar, std::wstring name)
        : menu_(menu), window_(window), bar_(bar), name_(std::move(name)) {}

    // IDispatch: none, as clients of MSAA call the interface itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return count ? S_OK : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return window_ ? AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                                    reinterpret_cast<void**>(parent))
                       : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = entries();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        if (!dispatch) return E_POINTER;
        *dispatch = nullptr;
        if (!isChild(child, entries())) return E_INVALIDARG;
        HMENU list = GetSubMenu(menu_, child.lVal - 1);
        if (!list) return S_FALSE;  // an entry that runs something: an element of this menu
        *dispatch = new MenuObject(list, nullptr, false, captionOf(menu_, child.lVal - 1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child)) return answer(name_, name);
        if (!isChild(child, entries())) return E_INVALIDARG;
        return answer(captionOf(menu_, child.lVal - 1), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return answer({}, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) override { return answer({}, description); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (!isSelf(child) && !isChild(child, entries())) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = !isSelf(child) ? ROLE_SYSTEM_MENUITEM : bar_ ? ROLE_SYSTEM_MENUBAR : ROLE_SYSTEM_MENUPOPUP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        state->vt = VT_I4;
        state->lVal = 0;
        if (isSelf(child)) return S_OK;
        if (!isChild(child, entries())) return E_INVALIDARG;
        const UINT flags = GetMenuState(menu_, static_cast<UINT>(child.lVal - 1), MF_BYPOSITION);
        long s = STATE_SYSTEM_FOCUSABLE;
        if (flags & MF_CHECKED) s |= STATE_SYSTEM_CHECKED;
        if (flags & (MF_GRAYED | MF_DISABLED)) s |= STATE_SYSTEM_UNAVAILABLE;
        if (flags & MF_HILITE) s |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
        if (GetSubMenu(menu_, child.lVal - 1)) s |= STATE_SYSTEM_HASPOPUP;
        state->lVal = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return answer({}, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override { return answer({}, shortcut); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        focus->vt = VT_EMPTY;
        for (long i = 1; i <= entries(); ++i)
            if (GetMenuState(menu_, static_cast<UINT>(i - 1), MF_BYPOSITION) & MF_HILITE) {
                focus->vt = VT_I4;
                focus->lVal = i;
            }
        return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return get_accFocus(selection); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isChild(child, entries())) return answer({}, action);
        return answer(GetSubMenu(menu_, child.lVal - 1) ? L"Apri" : L"Esegui", action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        RECT r{};
        if (isChild(child, entries())) {
            if (!GetMenuItemRect(bar_ ? window_ : nullptr, menu_, static_cast<UINT>(child.lVal - 1), &r)) return S_FALSE;
        } else if (!window_ || !GetWindowRect(window_, &r)) {
            return S_FALSE;
        }
        *left = r.left, *top = r.top, *width = r.right - r.left, *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) end->vt = VT_EMPTY;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT* child) override {
        if (child) child->vt = VT_EMPTY;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~MenuObject() override = default;
    long entries() const { return std::max(GetMenuItemCount(menu_), 0); }

    HMENU menu_;
    HWND window_;
    bool bar_;
    std::wstring name_;
};

LRESULT serve(MenuObject* object, WPARAM wParam) {
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();  // the result holds its own reference
    return result;
}

// The place in `menu` of the entry that runs `command`.
int placeOf(HMENU menu, UINT command) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        if (GetMenuItemID(menu, i) == command) return i;
    return -1;
}

struct ListWindow {
    HMENU menu;
    HWND found = nullptr;
};

// The window of this thread that shows the list.
HWND windowOfList(HMENU menu) {
    ListWindow shown{menu};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) {
            auto* list = reinterpret_cast<ListWindow*>(data);
            wchar_t kind[16] = {};
            GetClassNameW(hwnd, kind, 16);
            if (std::wstring(kind) != L"#32768" ||
                reinterpret_cast<HMENU>(SendMessageW(hwnd, GetMenuOfList, 0, 0)) != list->menu)
                return TRUE;
            list->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown.found;
}

}  // namespace

bool MenuAccessibility::desktopServes() {
    if (!desktopServes_) {
        IAccessible* own = nullptr;
        desktopServes_ = SUCCEEDED(CreateStdAccessibleObject(window_, static_cast<LONG>(OBJID_MENU),
                                                             __uuidof(IAccessible), reinterpret_cast<void**>(&own)));
        if (own) own->Release();
    }
    return *desktopServes_;
}

LRESULT MenuAccessibility::answer(WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_MENU) || !GetMenu(window_) || desktopServes()) return 0;
    return serve(new MenuObject(GetMenu(window_), window_, true, {}), wParam);
}

void MenuAccessibility::selected(HMENU menu, UINT item, UINT flags) {
    if (!menu || flags == 0xFFFF || desktopServes()) return;  // closed, or the desktop's to tell
    const int place = (flags & MF_POPUP) ? static_cast<int>(item) : placeOf(menu, item);
    if (place < 0) return;
    if (menu == GetMenu(window_)) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_MENU, place + 1);
        return;
    }
    HWND list = windowOfList(menu);
    if (!list) return;
    SetWindowSubclass(list, listProc, ListSubclass, reinterpret_cast<DWORD_PTR>(this));
    NotifyWinEvent(EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, place + 1);
}

// A list's window: its object is the list it shows.
LRESULT CALLBACK MenuAccessibility::listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR owner) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        auto* self = reinterpret_cast<MenuAccessibility*>(owner);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, GetMenuOfList, 0, 0));
        HMENU bar = GetMenu(self->window_);
        std::wstring name;
        for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i)
            if (GetSubMenu(bar, i) == menu) name = captionOf(bar, i);
        if (menu) return serve(new MenuObject(menu, hwnd, false, name), wParam);
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, listProc, ListSubclass);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
