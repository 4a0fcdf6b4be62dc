// The stored layout: the executable's own rows, and malformed text named by row and field.
#include "ui/FormLayout.h"

#include "Files.h"

#include <gtest/gtest.h>

TEST(FormLayout, ExecutableLayoutHoldsTheWindowAndItsControls)
{
    const FormLayout layout = ParseFormLayout(LoadLayoutText(TrobelinImage(), "MAINFORM"));
    EXPECT_EQ(layout.form.name, "Form1");
    EXPECT_EQ(layout.form.text, "Trobelin");
    EXPECT_EQ(layout.form.width, 601);
    EXPECT_EQ(layout.form.height, 304);

    struct Row { const char* name; ControlKind kind; int left, top, width, height; const char* text; const char* hint; int tab; const char* event; };
    const Row expected[] = {
        {"Image1", ControlKind::Image, 0, 0, 601, 177, "BANNER", "", -1, ""},
        {"Label1", ControlKind::Label, 216, 0, 179, 30, "$host", "", -1, ""},
        {"Label2", ControlKind::Label, 160, 280, 58, 16, "Ruta AOK", "", -1, ""},
        {"Image2", ControlKind::Image, 216, 184, 209, 41, "TITLE", "", -1, ""},
        {"Label3", ControlKind::Label, 560, 184, 31, 13, "Ver1.1", "Versi\xf3n 1.1 22-12-04", -1, ""},
        {"BitBtn1", ControlKind::Button, 352, 232, 113, 33, "Version 2.0A", "Click aqui para pasar a 2.0A", 0, "BitBtn1Click"},
        {"BitBtn2", ControlKind::Button, 528, 280, 65, 20, "Cambiar", "", 1, "BitBtn2Click"},
        {"BitBtn3", ControlKind::Button, 480, 232, 113, 33, "Version 2.0B", "Click aqui para pasar a 2.0B", 2, "BitBtn3Click"},
        {"BitBtn4", ControlKind::Button, 224, 232, 113, 33, "Version 2.0", "Click aqui para cambiar a 2.0", 3, "BitBtn4Click"},
        {"Edit1", ControlKind::Edit, 224, 280, 297, 19, "Edit1", "Seleccione el archivo empires2.exe de su directorio AOK", 4, ""},
        {"StaticText1", ControlKind::StaticText, 32, 184, 73, 30, "web ", "Visita la Web ZT", 5, "StaticText1Click"},
        {"StaticText2", ControlKind::StaticText, 32, 224, 73, 30, "foro", "Visita el foro ZT", 6, "StaticText2Click"},
        {"StaticText3", ControlKind::StaticText, 32, 264, 73, 30, "?", "Acerca de...", 7, "StaticText3Click"},
    };
    ASSERT_EQ(layout.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Row& want = expected[i];
        const LayoutRow& got = layout.controls[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ((std::vector<int>{got.left, got.top, got.width, got.height}),
                  (std::vector<int>{want.left, want.top, want.width, want.height}));
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.hint, want.hint);
        EXPECT_EQ(got.tabOrder, want.tab);
        EXPECT_EQ(got.event, want.event);
    }
}

TEST(FormLayout, MalformedTextNamesTheRowAndField)
{
    const std::string form = "Form1|form|1|2|601|304|Trobelin||MS Sans Serif|-11||windowtext|000000||FormCreate\n";
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"", "layout: no form row"},
        {form + "BitBtn1|button|1|2|3\n", "layout row BitBtn1, field height: expected 15 fields, found 5"},
        {form + "BitBtn1|knob|1|2|3|4|||||||||\n", "layout row BitBtn1, field kind: unknown kind \"knob\""},
        {form + "BitBtn1|button|x|2|3|4|||||||||\n", "layout row BitBtn1, field left: not a number: \"x\""},
        {form + "BitBtn1|button|1|2|0|4|||||||||\n", "layout row BitBtn1, field width: size must be positive"},
        {form + "Label2|label|1|2|3|4||||||red|||\n", "layout row Label2, field colour: not a colour: \"red\""},
        {form + "Label2|label|1|2|3|4|||Arial||||||\n", "layout row Label2, field font height: a font needs a height"},
        {form + "Label2|label|1|2|3|4|||||bold||||\n", "layout row Label2, field flags: unknown flag \"bold\""},
        {form + "Edit1|edit|1|2|3|4|||||||||\nEdit1|edit|1|2|3|4|||||||||\n", "layout row Edit1, field name: name used twice"},
        {"Edit1|edit|1|2|3|4|||||||||\n" + form, "layout row Edit1, field kind: controls must follow the form row"},
    };
    for (const Case& c : cases) {
        try {
            ParseFormLayout(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LayoutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}
