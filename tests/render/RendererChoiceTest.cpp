// Which renderer a window gets, read off the system before any renderer is made.
#include <gtest/gtest.h>

#include "RenderSupport.h"
#include "platform/render/RendererChoice.h"

namespace rendertest {
namespace {

TEST(RendererChoice, FollowsWhatTheSystemOffers) {
    struct Case {
        const char* what;
        gd::RendererFacts facts;
        bool software;
        const char* why;  // part of the logged reason
    };
    gd::RendererFacts vm;  // a Linux desktop with X but no GPU (Xvfb, a virtual machine)
    vm.videoDriver = "x11";
    vm.firstAccelerated = "opengl";
    vm.linuxDesktop = true;
    gd::RendererFacts gpu = vm;
    gpu.gpuDevice = true;
    gd::RendererFacts asked = vm;
    asked.askedDriver = "opengl";
    gd::RendererFacts askedSoftware = gpu;
    askedSoftware.askedDriver = "software";
    gd::RendererFacts dummy = gpu;
    dummy.videoDriver = "dummy";
    gd::RendererFacts mesaSoftware = gpu;
    mesaSoftware.softwareGlAsked = "LIBGL_ALWAYS_SOFTWARE=1";
    gd::RendererFacts none = gpu;
    none.firstAccelerated = "";
    gd::RendererFacts vulkan = vm;  // a driver that is not OpenGL: the DRI rule is Mesa's
    vulkan.firstAccelerated = "vulkan";
    gd::RendererFacts android;  // no /dev/dri to look at
    android.videoDriver = "Android";
    android.firstAccelerated = "opengles2";
    android.gpuDevice = true;
    gd::RendererFacts web;
    web.videoDriver = "emscripten";
    web.firstAccelerated = "opengles2";
    web.gpuDevice = true;
    const Case cases[] = {
        {"no GPU device", vm, true, "no GPU device for opengl"},
        {"a GPU device", gpu, false, "opengl on a GPU device"},
        {"named in SDL_RENDER_DRIVER, even without a GPU", asked, false,
         "SDL_RENDER_DRIVER=opengl"},
        {"software named in SDL_RENDER_DRIVER", askedSoftware, false, "SDL_RENDER_DRIVER=software"},
        {"the dummy video driver", dummy, true, "video driver dummy"},
        {"Mesa told to rasterise in software", mesaSoftware, true, "LIBGL_ALWAYS_SOFTWARE=1"},
        {"no accelerated driver built in", none, true, "no accelerated render driver"},
        {"not OpenGL", vulkan, false, "vulkan"},
        {"Android", android, false, "opengles2"},
        {"the browser", web, false, "opengles2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gd::RendererChoice choice = gd::ChooseRenderer(c.facts);
        EXPECT_EQ(choice.software, c.software);
        EXPECT_NE(choice.why.find(c.why), std::string::npos) << choice.why;
    }
}

using RendererChoiceWindow = gdtest::EngineTest;

TEST_F(RendererChoiceWindow, GetsTheChosenRendererAndLogsWhy) {
    gd::DisplaySettings s;
    std::string error;
    auto display = gd::Display::Open(s, error);
    ASSERT_TRUE(display) << error;
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(display->renderer().sdl(), &info), 0);
    // The tests run on SDL's dummy video driver, which has no GPU.
    EXPECT_STREQ(info.name, "software");
    EXPECT_TRUE(Logged("display: renderer software (video driver dummy has no GPU)"));
}

}  // namespace
}  // namespace rendertest
