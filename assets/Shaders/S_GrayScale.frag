#version 300 es
// Chapter picture: grey while locked, colour sweeping in from the left as _FillAmount
// goes 0 -> 1. With _IsGetNewImage = 1 it shows the freshly captured chapter image
// (_CaptureTexture) in full colour instead.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _CaptureTexture;
uniform float _FillAmount;   // = 0.0
uniform int _IsGetNewImage;  // = 0
out vec4 fragColor;

const float kEdge = 0.04;  // soft edge of the colour front, in picture widths

void main() {
    if (_IsGetNewImage == 1) {
        fragColor = texture(_CaptureTexture, v_uv) * v_color;
        return;
    }
    vec4 c = texture(_MainTex, v_uv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    // Scaled so that 0 is grey everywhere and 1 is colour everywhere, edge included.
    float fill = clamp(_FillAmount, 0.0, 1.0);
    float k = clamp((fill * (1.0 + kEdge) - v_uv.x) / kEdge, 0.0, 1.0);
    fragColor = vec4(mix(vec3(grey), c.rgb, k), c.a) * v_color;
}
