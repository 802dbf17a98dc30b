#!/usr/bin/python3
"""Writes a recogniser model in the SenseVoice format with random int8 weights
and the shapes and compute of the full-size model, for timing the speech path.

The network is a stack of self-attention encoder layers with a depthwise
memory convolution beside the attention, as in the full model: 4 query frames
(language, event, emotion, text normalisation) are put before the 560-wide
features, every layer runs attention and a feed-forward block, and a last
projection gives the logits over the vocabulary. Matrix products use int8
weights with dynamically quantised activations (DynamicQuantizeLinear +
MatMulInteger), as a dynamically quantised model does.

The weights are random, so the text is random tokens; a bias makes the 4 tag
frames decode to <|zh|> <|NEUTRAL|> <|Speech|> <|woitn|> so that every segment
gives a final in a supported language.

Usage: make_synthetic_sense_voice.py FOLDER [--layers N] [--width D]
       [--ffn F] [--heads H] [--vocab V]
(writes FOLDER/model.int8.onnx and FOLDER/tokens.txt). The defaults (70
layers, width 512, feed-forward 2048, 4 heads, 25055 tokens) come to about
234 million parameters, like the full-size model.
"""
import argparse
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "audio"))
from make_sense_voice_model import FEATURES, model_props  # noqa: E402

KERNEL = 11
TAGS = ["<|zh|>", "<|NEUTRAL|>", "<|Speech|>", "<|woitn|>"]


class Graph:
    def __init__(self, seed):
        self.nodes = []
        self.inits = []
        self.count = 0
        self.rng = np.random.default_rng(seed)

    def name(self, stem):
        self.count += 1
        return f"{stem}_{self.count}"

    def const(self, array, stem="c"):
        n = self.name(stem)
        self.inits.append(numpy_helper.from_array(array, n))
        return n

    def node(self, op, inputs, stem=None, **attrs):
        out = self.name(stem or op.lower())
        self.nodes.append(helper.make_node(op, inputs, [out], **attrs))
        return out

    def qmatmul(self, x, n_in, n_out):
        """x @ W + b with W in int8 and x quantised on the fly."""
        w = self.rng.integers(-127, 128, size=(n_in, n_out), dtype=np.int8)
        # int8 values uniform in [-127, 127] have a deviation of about 73.
        w_scale = np.array(1.0 / (73.3 * np.sqrt(n_in)), dtype=np.float32)
        xq, xs, xz = (self.name("xq"), self.name("xs"), self.name("xz"))
        self.nodes.append(helper.make_node("DynamicQuantizeLinear", [x], [xq, xs, xz]))
        y = self.node("MatMulInteger", [xq, self.const(w, "w"), xz])
        yf = self.node("Cast", [y], to=TensorProto.FLOAT)
        scale = self.node("Mul", [xs, self.const(w_scale, "ws")])
        out = self.node("Mul", [yf, scale])
        bias = (self.rng.standard_normal(n_out) * 0.02).astype(np.float32)
        return self.node("Add", [out, self.const(bias, "b")])

    def layer_norm(self, x, width):
        return self.node("LayerNormalization", [x, self.const(np.ones(width, np.float32), "g"),
                                                self.const(np.zeros(width, np.float32), "beta")], axis=-1)


def encoder_layer(g, x, width, ffn, heads):
    dk = width // heads
    h = g.layer_norm(x, width)
    qkv = g.qmatmul(h, width, 3 * width)
    q, k, v = g.name("q"), g.name("k"), g.name("v")
    g.nodes.append(helper.make_node("Split", [qkv, g.const(np.array([width] * 3, np.int64), "sp")], [q, k, v],
                                    axis=-1))
    # Memory block: a depthwise convolution over time on the values.
    vt = g.node("Transpose", [v], perm=[0, 2, 1])
    conv_w = (g.rng.standard_normal((width, 1, KERNEL)) * 0.1).astype(np.float32)
    mem = g.node("Conv", [vt, g.const(conv_w, "cw")], group=width, kernel_shape=[KERNEL],
                 pads=[KERNEL // 2, KERNEL // 2])
    mem = g.node("Add", [g.node("Transpose", [mem], perm=[0, 2, 1]), v])
    # Multi-head attention.
    split_shape = g.const(np.array([0, 0, heads, dk], np.int64), "hs")
    qh = g.node("Transpose", [g.node("Reshape", [q, split_shape])], perm=[0, 2, 1, 3])
    kh = g.node("Transpose", [g.node("Reshape", [k, split_shape])], perm=[0, 2, 3, 1])
    vh = g.node("Transpose", [g.node("Reshape", [v, split_shape])], perm=[0, 2, 1, 3])
    scores = g.node("Mul", [g.node("MatMul", [qh, kh]), g.const(np.array(1.0 / np.sqrt(dk), np.float32), "sc")])
    att = g.node("MatMul", [g.node("Softmax", [scores], axis=-1), vh])
    att = g.node("Reshape", [g.node("Transpose", [att], perm=[0, 2, 1, 3]),
                             g.const(np.array([0, 0, width], np.int64), "ms")])
    out = g.node("Add", [g.qmatmul(att, width, width), mem])
    x = g.node("Add", [x, out])
    # Feed-forward block.
    f = g.node("Relu", [g.qmatmul(g.layer_norm(x, width), width, ffn)])
    return g.node("Add", [x, g.qmatmul(f, ffn, width)])


def build(layers, width, ffn, heads, vocab, tag_ids, seed=1):
    g = Graph(seed)
    # Query frames: language and text-normalisation embeddings, event and emotion.
    emb = (g.rng.standard_normal((16, FEATURES))).astype(np.float32)
    table = g.const(emb, "emb")
    one = g.const(np.array([1], np.int64), "one")
    lang = g.node("Unsqueeze", [g.node("Gather", [table, "language"], axis=0), one])
    norm = g.node("Unsqueeze", [g.node("Gather", [table, "text_norm"], axis=0), one])
    shape_x = g.node("Shape", ["x"])
    n = g.node("Slice", [shape_x, g.const(np.array([0], np.int64)), one])
    t = g.node("Slice", [shape_x, one, g.const(np.array([2], np.int64))])
    event_emo = g.const(g.rng.standard_normal((1, 2, FEATURES)).astype(np.float32), "ee")
    ee_shape = g.node("Concat", [n, g.const(np.array([2, FEATURES], np.int64))], axis=0)
    ee = g.node("Expand", [event_emo, ee_shape])
    x = g.node("Concat", [lang, ee, norm, "x"], axis=1)

    x = g.qmatmul(x, FEATURES, width)
    for _ in range(layers):
        x = encoder_layer(g, x, width, ffn, heads)
    logits = g.qmatmul(g.layer_norm(x, width), width, vocab)

    # Tag frames decode to the fixed tags; text frames lean towards blank.
    tag_bias = np.zeros((1, 4, vocab), np.float32)
    for i, token in enumerate(tag_ids):
        tag_bias[0, i, token] = 100.0
    text_bias = np.zeros((1, 1, vocab), np.float32)
    text_bias[0, 0, 0] = 4.0
    tail_shape = g.node("Concat", [one, t, g.const(np.array([vocab], np.int64))], axis=0)
    tail = g.node("Expand", [g.const(text_bias, "tb"), tail_shape])
    bias = g.node("Concat", [g.const(tag_bias, "gb"), tail], axis=1)
    g.nodes.append(helper.make_node("Add", [logits, bias], ["logits"]))

    graph = helper.make_graph(
        g.nodes,
        "synthetic_sense_voice",
        [
            helper.make_tensor_value_info("x", TensorProto.FLOAT, ["N", "T", FEATURES]),
            helper.make_tensor_value_info("x_length", TensorProto.INT32, ["N"]),
            helper.make_tensor_value_info("language", TensorProto.INT32, ["N"]),
            helper.make_tensor_value_info("text_norm", TensorProto.INT32, ["N"]),
        ],
        [helper.make_tensor_value_info("logits", TensorProto.FLOAT, ["N", "F", vocab])],
        initializer=g.inits,
    )
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 17)])
    model.ir_version = 8
    helper.set_model_props(model, model_props(vocab))
    return model


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--layers", type=int, default=70)
    parser.add_argument("--width", type=int, default=512)
    parser.add_argument("--ffn", type=int, default=2048)
    parser.add_argument("--heads", type=int, default=4)
    parser.add_argument("--vocab", type=int, default=25055)
    a = parser.parse_args()
    if a.width % a.heads or a.vocab < len(TAGS) + 2:
        parser.error("width must divide by heads and the vocabulary hold the tags")

    tokens = ["<blk>"] + TAGS + [f"\u2581w{i}" for i in range(a.vocab - len(TAGS) - 1)]
    tag_ids = list(range(1, len(TAGS) + 1))
    model = build(a.layers, a.width, a.ffn, a.heads, a.vocab, tag_ids)
    os.makedirs(a.folder, exist_ok=True)
    params = sum(int(np.prod(t.dims)) for t in model.graph.initializer)
    path = os.path.join(a.folder, "model.int8.onnx")
    tmp = path + ".part"
    onnx.save(model, tmp)
    with open(os.path.join(a.folder, "tokens.txt"), "w", encoding="utf-8") as f:
        for i, symbol in enumerate(tokens):
            f.write(f"{symbol} {i}\n")
    os.replace(tmp, path)
    print(f"{params / 1e6:.1f} M parameters, {os.path.getsize(path) / 1048576:.0f} MB")


if __name__ == "__main__":
    main()
