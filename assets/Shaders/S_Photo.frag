#version 300 es
// The doll's photograph pasted into a chapter: shows the picture in _ScreenShot on the
// sprite's shape (the sprite gives size and place, the photo gives the pixels).
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _ScreenShot;
out vec4 fragColor;
void main() {
    fragColor = texture(_ScreenShot, v_uv) * v_color;
}
