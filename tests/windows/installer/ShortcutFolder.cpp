// Prints the folder in which a shortcut starts its program, read as Windows
// reads it: the installer's test checks the Start Menu's shortcut.
//
// usage: shortcut_folder FILE.lnk
#include <shlobj.h>
#include <windows.h>
#include <wrl/client.h>

#include "Utf8Out.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(argv[1], STGM_READ)) ||
        FAILED(link->GetWorkingDirectory(folder, MAX_PATH)))
        return 1;
    printUtf8(std::wstring(folder) + L"\n");
    return 0;
}
