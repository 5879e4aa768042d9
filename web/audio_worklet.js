// The page's sound output: plays the blocks the web host hands over (mono
// float samples, in order) and says when sound starts and stops reaching
// the output, with the count of non-zero frames played.
class KlangformerOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.nonZeroFrames = 0;
    this.sounding = false;
    this.blocksSinceTold = 0;
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let sounding = false;
    for (let i = 0; i < out.length; ++i) {
      let value = 0;
      if (this.blocks.length > 0) {
        const block = this.blocks[0];
        value = block[this.offset++];
        if (this.offset >= block.length) {
          this.blocks.shift();
          this.offset = 0;
        }
      }
      out[i] = value;
      if (value !== 0) {
        sounding = true;
        this.nonZeroFrames++;
      }
    }
    // Told at once when sound starts or stops, and every 32 blocks (about
    // 85 ms) while it sounds.
    if (sounding !== this.sounding || (sounding && ++this.blocksSinceTold >= 32)) {
      this.sounding = sounding;
      this.blocksSinceTold = 0;
      this.port.postMessage({ sounding, nonZeroFrames: this.nonZeroFrames });
    }
    return true;
  }
}

registerProcessor('klangformer-output', KlangformerOutput);
