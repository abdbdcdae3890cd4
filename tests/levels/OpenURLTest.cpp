// The web-page button hands on plain web addresses only; everything else is refused with a
// warning and never reaches the system's opener.

#include "levels/OpenURL.h"

#include "support/LogCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

TEST(OpenURL, OpensOnlyHttpAndHttpsAddressesWithAHost) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    OpenURL* button = GameObject::Create("Website")->AddComponent<OpenURL>();
    std::vector<std::string> opened;
    // The lambda holds a reference to the local list, so it has to be taken out again before this
    // test returns.
    OpenURL::SetOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/folio", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"https://example.org/\"$(reboot)\"", false},
        {"https://example.org/`id`", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        // A fresh capture in each round keeps a warning about an earlier address from satisfying
        // this one's check.
        testsupport::LogCapture log;
        button->websiteAddress = c.address;
        button->OpenURLOnClick();
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.address});
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(log.Mentions("only http and https addresses are opened"));
        }
    }
    OpenURL::SetOpener(nullptr);
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace folio
