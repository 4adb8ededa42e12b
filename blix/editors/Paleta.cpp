/*
 * Runs the palette window modally. A PaletteBox over the picture passes pointer positions to a
 * PalettePicker, which sets the swatch colour shown in a second box. A click takes that colour
 * into palette_colour and Cancel sets the cancelled value; each then hides the window. Show_Paleta
 * spins the FLTK loop until the window is hidden and returns palette_colour.
 */
#include "Paleta.h"

#include "Globals.h"
#include "PalettePicker.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include <algorithm>
#include <memory>

namespace blix {

namespace {

// Picture1: the palette picture; reports the pixel under the pointer and clicks.
class PaletteBox : public Fl_Box {
public:
    PaletteBox(int x, int y, int w, int h, PalettePicker& picker, Fl_Box& swatch)
        : Fl_Box(x, y, w, h), picker_(picker), swatch_(swatch)
    {
        box(FL_DOWN_BOX);
        align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    }
    int handle(int event) override
    {
        switch (event) {
        case FL_ENTER:
        case FL_MOVE:
        case FL_DRAG:
            // Subtracting the box origin and its frame inset makes coordinates relative to the
            // picture's top-left pixel; points on the frame come out negative, and hover ignores
            // them.
            picker_.hover(Fl::event_x() - x() - Fl::box_dx(box()), Fl::event_y() - y() - Fl::box_dy(box()));
            paint_swatch();
            return 1;
        case FL_PUSH:
            // Repeating the hover makes the taken colour that of the pixel clicked, even when no
            // move event came before the click.
            picker_.hover(Fl::event_x() - x() - Fl::box_dx(box()), Fl::event_y() - y() - Fl::box_dy(box()));
            picker_.take();
            window()->hide();
            return 1;
        default:
            return Fl_Box::handle(event);
        }
    }
    void paint_swatch()
    {
        std::uint8_t r = 0, g = 0, b = 0;
        Split_Palette_Colour(picker_.swatch(), r, g, b);
        swatch_.color(fl_rgb_color(r, g, b));
        swatch_.redraw();
    }

private:
    PalettePicker& picker_;
    Fl_Box& swatch_;
};

} // namespace

std::int32_t Show_Paleta()
{
    PalettePicker picker;
    picker.load(Media_Paths.Plocha);
    const assets::RgbaImage& picture = picker.picture();
    const int picture_w = picture.width > 0 ? std::min(picture.width, 800) : 256;
    const int picture_h = picture.height > 0 ? std::min(picture.height, 600) : 192;
    const int margin = 8, swatch_size = 40, button_h = 26;
    // Example: a 256x192 picture gives a 276 by 294 window; the width never drops below 200.
    const int width = std::max(picture_w + 2 * margin + 4, 200);
    const int height = picture_h + 4 + swatch_size + button_h + 4 * margin;

    Fl_Double_Window window(width, height, "Paleta");
    Fl_Box swatch(margin, margin + picture_h + 4 + margin, swatch_size, swatch_size);   // Picture2
    swatch.box(FL_DOWN_BOX);
    PaletteBox box(margin, margin, picture_w + 4, picture_h + 4, picker, swatch);       // Picture1
    // The image uses the picker's pixel buffer without copying it; it is declared after picker, so
    // it is destroyed first.
    std::unique_ptr<Fl_RGB_Image> image;
    if (picture.width > 0)
        image = std::make_unique<Fl_RGB_Image>(picture.pixels.data(), picture.width, picture.height, 4);
    if (image)
        box.image(image.get());
    box.paint_swatch();
    Fl_Button cancel(width - margin - 90, height - margin - button_h, 90, button_h, "Cancel");   // Command2
    cancel.callback([](Fl_Widget* w, void* data) {
        static_cast<PalettePicker*>(data)->cancel();
        w->window()->hide();
    }, &picker);
    window.end();
    // Opened under the pointer (over the colour box that was clicked), kept on the screen.
    window.hotspot(&swatch);
    window.set_modal();
    window.show();
    while (window.shown())
        Fl::wait();
    return palette_colour;
}

} // namespace blix
