/*
 * Shows the colour and folder dialogs of Windows and turns their answers into the program's own
 * types. The functions behind them are looked up in their libraries when a dialog is asked for.
 * The folder dialog runs on COM, so it enters an apartment first and leaves it after its
 * interfaces are released. Cancelling gives nothing, while a COM call whose result is checked
 * throws on failure.
 */
#include "platform/windows/toolkit/system_dialogs.h"

#include <commdlg.h>
#include <shobjidl.h>
#include <wrl/client.h>
#include <memory>

#include "platform/files.h"
#include "platform/windows/text.h"
#include "platform/windows/toolkit/canvas.h"

namespace kestrova::windows {
namespace {

using Microsoft::WRL::ComPtr;

/// COM and the shell are loaded only for the folder dialog, which the installer alone shows.
template <class Function>
Function* com_function(const char* name) {
    return system_function<Function>(L"ole32.dll", name);
}

void check_result(HRESULT result) {
    // Success codes other than S_OK, such as S_FALSE, pass.
    if (FAILED(result)) throw_error(static_cast<std::uint32_t>(result));
}

// Must be made and destroyed on the same thread, as COM counts its entries for each thread.
class ComApartment {
public:
    ComApartment() {
        const auto enter = com_function<decltype(CoInitializeEx)>("CoInitializeEx");
        // A thread that is already in such an apartment gets S_FALSE, which also needs its
        // CoUninitialize. On failure the constructor throws, so the destructor does not run and
        // leaves nothing that was not entered.
        check_result(enter(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~ComApartment() { com_function<decltype(CoUninitialize)>("CoUninitialize")(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

/// Null when not even the drive exists.
ComPtr<IShellItem> nearest_folder(std::string folder) {
    ComPtr<IShellItem> item;
    // Up to the root, which is its own parent.
    while (!path_exists(folder) && parent_folder(folder) != folder) {
        // If only `C:\Data` exists, `C:\Data\a\b` takes two rounds to reach it.
        folder = parent_folder(folder);
    }
    // The result is not checked: on failure `item` stays null, and the dialog is shown without a
    // starting folder.
    system_function<decltype(SHCreateItemFromParsingName)>(L"shell32.dll", "SHCreateItemFromParsingName")(
        widen_whole(folder).c_str(), nullptr, IID_PPV_ARGS(&item));
    return item;
}

}  // namespace

std::optional<Rgb> choose_color(HWND owner, Rgb initial) {
    // Static because the dialog writes the user's custom colours back into it, so they are there
    // again at the next call.
    static COLORREF custom_colors[16];
    CHOOSECOLORW dialog{.lStructSize = sizeof dialog,
                        .hwndOwner = owner,
                        .rgbResult = to_native(initial),
                        .lpCustColors = custom_colors,
                        .Flags = CC_RGBINIT | CC_FULLOPEN};
    // Loaded only now: few runs need the library, and it would slow every start.
    if (!system_function<decltype(ChooseColorW)>(L"comdlg32.dll", "ChooseColorW")(&dialog)) return std::nullopt;
    return Rgb{GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult), GetBValue(dialog.rgbResult)};
}

std::optional<std::string> choose_folder(HWND owner, const std::string& prompt, const std::string& initial_folder) {
    // Declared first and so destroyed last, after the interface pointers below have been released.
    const ComApartment apartment;
    ComPtr<IFileOpenDialog> dialog;
    const auto create = com_function<decltype(CoCreateInstance)>("CoCreateInstance");
    check_result(create(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)));
    // FOS_FORCEFILESYSTEM limits the choice to items that have a path, which SIGDN_FILESYSPATH
    // asks for below. FOS_NOCHANGEDIR keeps the working directory of the process.
    check_result(dialog->SetOptions(FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR));
    check_result(dialog->SetTitle(widen(prompt).c_str()));
    if (const auto start = nearest_folder(initial_folder)) dialog->SetFolder(start.Get());

    const HRESULT shown = dialog->Show(owner);
    // Cancelling comes back as a failure code, so it is sorted out before the check would throw.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    check_result(shown);

    ComPtr<IShellItem> choice;
    check_result(dialog->GetResult(&choice));
    PWSTR name = nullptr;
    check_result(choice->GetDisplayName(SIGDN_FILESYSPATH, &name));
    // The name was allocated by COM and has to be freed by CoTaskMemFree, which happens after
    // `narrow` has made its result.
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> path(
        name, com_function<decltype(CoTaskMemFree)>("CoTaskMemFree"));
    return narrow(path.get());
}

}  // namespace kestrova::windows
