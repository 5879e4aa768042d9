# Generated font sources (the 8 x 8 bitmap font and the stroked fonts).
set(KLANGFORMER_FONT_SOURCES "")
