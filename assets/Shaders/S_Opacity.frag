#version 300 es
// The hand and the tutorial pointer: the skin picture faded by _Opacity
// (0 = invisible, 1 = fully shown).
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _Opacity;  // = 1.0
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    fragColor = vec4(c.rgb, c.a * clamp(_Opacity, 0.0, 1.0));
}
