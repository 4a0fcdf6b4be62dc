// A control that is all client area answers its frame painting itself; one with a frame of
// any kind still gets the system's, and every other message reaches the control as before.
#include "window/FramelessChild.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kCountingClass[] = "TrobelinFramePaintCounter";
int g_framePaints = 0;

// Stands for a system control: counts the frame paintings that reach it.
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT)
        ++g_framePaints;
    return DefWindowProcA(window, message, wParam, lParam);
}

class FramelessChildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = CountingProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kCountingClass;
        RegisterClassA(&windowClass);
        m_parent = CreateWindowExA(0, kCountingClass, "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_parent);
    }
    void TearDown() override { DestroyWindow(m_parent); }
    HWND m_parent = nullptr;
};

}  // namespace

TEST_F(FramelessChildTest, OnlyAControlWithNoFrameSkipsTheSystemsFramePainting)
{
    struct Case { const char* name; DWORD style; DWORD exStyle; LONG_PTR userData; int framePaintsReaching; };
    const Case cases[] = {
        {"no frame", 0, 0, 0, 0},
        {"border", WS_BORDER, 0, 0, 1},
        {"sunken edge", 0, WS_EX_CLIENTEDGE, 0, 1},
        {"scroll bar", WS_VSCROLL, 0, 0, 1},
        {"no frame, its user data taken: left as it is", 0, 0, 0x1234, 1},
    };
    for (const Case& c : cases) {
        const HWND control = CreateWindowExA(c.exStyle, kCountingClass, "", WS_CHILD | c.style, 10, 10, 120, 40,
                                             m_parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(control) << c.name;
        SetWindowLongPtrA(control, GWLP_USERDATA, c.userData);
        SkipEmptyFramePainting(control);
        SkipEmptyFramePainting(control);  // a second call changes nothing
        g_framePaints = 0;
        SendMessageA(control, WM_NCPAINT, 1, 0);
        EXPECT_EQ(g_framePaints, c.framePaintsReaching) << c.name;

        // Everything else goes on to the control itself.
        SetWindowTextA(control, "texto");
        char text[16] = {};
        GetWindowTextA(control, text, sizeof text);
        EXPECT_EQ(std::string(text), "texto") << c.name;
        EXPECT_TRUE(DestroyWindow(control)) << c.name;
    }
}
