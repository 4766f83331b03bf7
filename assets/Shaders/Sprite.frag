#version 300 es
// Default sprite look: the picture tinted by the renderer's colour and the material's.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;  // = 1.0, 1.0, 1.0, 1.0
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
