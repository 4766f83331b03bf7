#version 300 es
// Battle background, left half: shows the picture left of the split.
// _Percent is the split position across the screen (0 = far left, 1 = far right);
// _Thickness is the width of the dividing line in picture widths. The line leans a
// little while the split is in the middle and straightens at either end, so 0 and 1
// hand the whole screen to one half.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _Percent;    // = 0.5
uniform float _Thickness;  // = 0.005
uniform vec4 _LineColor;   // = 1.0, 1.0, 1.0, 1.0
out vec4 fragColor;
void main() {
    float p = clamp(_Percent, 0.0, 1.0);
    float lean = 0.12 * 4.0 * p * (1.0 - p);
    float edge = p + (v_uv.y - 0.5) * lean;
    float halfWidth = max(_Thickness, 0.0) * 0.5;
    float x = v_uv.x;
    if (halfWidth > 0.0 && p > 0.0 && p < 1.0 && x >= edge - halfWidth && x <= edge + halfWidth) {
        fragColor = _LineColor * vec4(1.0, 1.0, 1.0, v_color.a);
    } else if (x < edge - halfWidth) {
        fragColor = texture(_MainTex, v_uv) * v_color;
    } else {
        discard;
    }
}
