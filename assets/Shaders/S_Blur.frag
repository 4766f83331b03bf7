#version 300 es
// Motion blur along the picture's height for the rolling prize strip. _BlurAmount 0 is
// sharp; 1 smears each point over a tenth of the picture's height.
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float _BlurAmount;  // = 0.0
out vec4 fragColor;

const int kTaps = 9;

void main() {
    float spread = clamp(_BlurAmount, 0.0, 4.0) * 0.1;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < kTaps; ++i) {
        float t = float(i) / float(kTaps - 1) - 0.5;  // -0.5 .. 0.5
        float w = 1.0 - abs(t);                        // tent weights
        sum += texture(_MainTex, v_uv + vec2(0.0, t * spread)) * w;
        total += w;
    }
    fragColor = (sum / total) * v_color;
}
