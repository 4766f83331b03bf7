#version 300 es
// An item's place marker in the book: its shape filled with one flat colour.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;  // = 0.32, 0.27, 0.38, 0.55
out vec4 fragColor;
void main() {
    float a = texture(_MainTex, v_uv).a;
    fragColor = vec4(_Color.rgb * v_color.rgb, _Color.a * a * v_color.a);
}
