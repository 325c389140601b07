// Prints the smallest rectangle of the X display's root window that holds every pixel brighter
// than black (any channel above 8 of 255), as "left top right bottom" (inclusive), or "none".
// The shell tests read from it where the game's picture lies on the display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>

// XDestroyImage is a macro.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_extent: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
    if (!image) {
        std::fprintf(stderr, "screen_extent: the screen could not be read\n");
        XCloseDisplay(display);
        return 2;
    }
    constexpr unsigned long kDark = 8;
    int left = attributes.width, top = attributes.height, right = -1, bottom = -1;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            const unsigned long r = (pixel & image->red_mask) * 255 / image->red_mask;
            const unsigned long g = (pixel & image->green_mask) * 255 / image->green_mask;
            const unsigned long b = (pixel & image->blue_mask) * 255 / image->blue_mask;
            if (r <= kDark && g <= kDark && b <= kDark) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (right < 0) {
        std::printf("none\n");
    } else {
        std::printf("%d %d %d %d\n", left, top, right, bottom);
    }
    image.reset();
    XCloseDisplay(display);
    return 0;
}
