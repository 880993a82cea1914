// layer anchor
