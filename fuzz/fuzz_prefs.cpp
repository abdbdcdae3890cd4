// The preference store: opened from the input, read, written and saved.

#include "FuzzAssets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folio::fuzz::Root().parent_path() / "fuzz-prefs.json";
    // The file is cleared first because Save may have rewritten it during the previous input.
    std::filesystem::remove_all(file);
    // The temporary stream closes at the end of this statement, so the whole input is on disk
    // before Open reads it.
    std::ofstream(file, std::ios::binary) << folio::fuzz::Text(data, size);
    folio::PlayerPrefs::Open(file);
    folio::PlayerPrefs::GetInt("PlayerHealth");
    folio::PlayerPrefs::GetString("CurrentLevel");
    folio::PlayerPrefs::SetFloat("timeBetweenTaps", 0.25f);
    folio::PlayerPrefs::Save();
    folio::PlayerPrefs::Close();
    return 0;
}
